// PngFile: libpng's simplified API on both sides.
#include "sdl_gl/PngFile.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace sdl_gl {

// Writes and reads pictures as 8-bit RGBA rows, passing libpng's own message on in the error text.
// A write goes to a side file that is renamed to the target only once it is complete, so a failed
// encode leaves an existing picture untouched. A read takes the size from the header, sizes the
// buffer to match and then decodes into it.
bool PngFile::Write(const std::string& path, const Pixels& pixels, std::string* error) {
    if (pixels.empty() || pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4) {
        if (error) *error = "no picture to write";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGBA;
    const std::string tmp = path + ".tmp";
    if (!png_image_write_to_file(&image, tmp.c_str(), 0, pixels.rgba.data(), 0, nullptr)) {
        if (error) *error = "cannot write '" + path + "': " + image.message;
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot write '" + path + "': " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool PngFile::Read(const std::string& path, Pixels* out, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        if (error) *error = "cannot read '" + path + "': " + image.message;
        return false;
    }
    // Set after the header is read, because that call fills in the file's own format;
    // PNG_IMAGE_SIZE and the decoder both go by this value.
    image.format = PNG_FORMAT_RGBA;
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->rgba.assign(PNG_IMAGE_SIZE(image), 0);
    // The caller's picture has been resized by now, so its former content is gone even when
    // decoding fails.
    if (!png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr)) {
        if (error) *error = "cannot read '" + path + "': " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace sdl_gl
