#pragma once

#include "engine/show.h"

#include <mutex>
#include <vector>

namespace gf
{

// The pictures of the shows on several monitors, decoded once: each is decoded large enough to
// cover the largest monitor, by one show's worker at a time, and kept until every show that
// wants it has taken it. Safe to call from the workers of every show at once.
class SharedPictures : public ShowPictures
{
public:
    // `source` is asked by one thread at a time. A scene's picture is kept until
    // `sceneTakers` shows have taken it, the splash and background until `commonTakers` have.
    SharedPictures(ShowPictures& source, Size cover, int sceneTakers, int commonTakers);

    Picture scenePicture(int scene, Size box) override;
    Picture splashPicture(Size box) override;
    Picture backgroundPicture(Size box) override;

    // How many pictures the source has decoded.
    int decoded() const;

private:
    template <typename Decode> Picture shared(int key, int takers, Size box, Decode decode);

    struct Kept {
        int key;
        Picture picture;
        int taken;
    };

    ShowPictures& m_source;
    Size m_cover;
    int m_sceneTakers;
    int m_commonTakers;
    mutable std::mutex m_mutex;
    std::vector<Kept> m_kept;
    int m_decoded = 0;
};

} // namespace gf
