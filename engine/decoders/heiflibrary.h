#pragma once

#include <libheif/heif.h>

namespace gf
{

// The functions of libheif the HEIF decoder calls, taken from the library the first time a
// HEIC or AVIF picture is read rather than when the tool starts: libheif brings its codecs
// (HEVC, AV1) along, and loading them all cost a third of the tool's start.
#define GF_HEIF_FUNCTIONS(F)                                                                       \
    F(heif_check_filetype)                                                                         \
    F(heif_read_main_brand)                                                                        \
    F(heif_fourcc_to_brand)                                                                        \
    F(heif_context_alloc)                                                                          \
    F(heif_context_free)                                                                           \
    F(heif_context_read_from_memory_without_copy)                                                  \
    F(heif_context_get_primary_image_handle)                                                       \
    F(heif_image_handle_release)                                                                   \
    F(heif_image_handle_get_width)                                                                 \
    F(heif_image_handle_get_height)                                                                \
    F(heif_image_handle_has_alpha_channel)                                                         \
    F(heif_image_handle_get_number_of_thumbnails)                                                  \
    F(heif_image_handle_get_list_of_thumbnail_IDs)                                                 \
    F(heif_image_handle_get_thumbnail)                                                             \
    F(heif_decode_image)                                                                           \
    F(heif_image_release)                                                                          \
    F(heif_image_get_plane_readonly)                                                               \
    F(heif_image_get_width)                                                                        \
    F(heif_image_get_height)

struct HeifLibrary {
#define GF_HEIF_POINTER(name) decltype(&::name) name = nullptr;
    GF_HEIF_FUNCTIONS(GF_HEIF_POINTER)
#undef GF_HEIF_POINTER
};

// libheif, loaded on the first call; throws gf::EngineError naming what is missing when it
// cannot be loaded (the next call tries again).
const HeifLibrary& heifLibrary();

} // namespace gf
