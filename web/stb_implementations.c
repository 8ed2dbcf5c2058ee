// stb's implementations for the browser build, where no libstb is at hand: the image reader
// (sprites), the PNG writer (screenshots) and the font rasteriser.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
