#include "engine/sharedpictures.h"

#include <algorithm>

namespace gf
{

namespace
{

// The keys of the pictures that are no scene's.
constexpr int kSplash = -1;
constexpr int kBackground = -2;

} // namespace

SharedPictures::SharedPictures(ShowPictures& source, Size cover, int sceneTakers, int commonTakers)
    : m_source(source), m_cover(cover), m_sceneTakers(std::max(sceneTakers, 1)),
      m_commonTakers(std::max(commonTakers, 1))
{
}

template <typename Decode>
Picture SharedPictures::shared(int key, int takers, Size box, Decode decode)
{
    const Size cover{std::max(box.width, m_cover.width), std::max(box.height, m_cover.height)};
    std::lock_guard<std::mutex> lock(m_mutex);
    auto kept =
        std::find_if(m_kept.begin(), m_kept.end(), [key](const Kept& k) { return k.key == key; });
    if (kept == m_kept.end()) {
        // A picture that cannot be decoded throws to this show; the next decodes it again.
        Picture picture = decode(cover);
        ++m_decoded;
        if (takers <= 1)
            return picture;
        // Pictures a show asked for and then dropped are not kept for ever.
        if (m_kept.size() >= std::size_t(2 * takers))
            m_kept.erase(m_kept.begin());
        m_kept.push_back({key, std::move(picture), 0});
        kept = m_kept.end() - 1;
    }
    Picture picture = kept->picture;
    if (++kept->taken >= takers)
        m_kept.erase(kept);
    return picture;
}

Picture SharedPictures::scenePicture(int scene, Size box)
{
    return shared(scene, m_sceneTakers, box,
                  [&](Size cover) { return m_source.scenePicture(scene, cover); });
}

Picture SharedPictures::splashPicture(Size box)
{
    return shared(kSplash, m_commonTakers, box,
                  [&](Size cover) { return m_source.splashPicture(cover); });
}

Picture SharedPictures::backgroundPicture(Size box)
{
    return shared(kBackground, m_commonTakers, box,
                  [&](Size cover) { return m_source.backgroundPicture(cover); });
}

int SharedPictures::decoded() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_decoded;
}

} // namespace gf
