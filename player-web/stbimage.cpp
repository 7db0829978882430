// stb_image, compiled once, for the formats the page decodes itself: JPEG, PNG and GIF from
// memory, without the C library's files.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#include <stb_image.h>
