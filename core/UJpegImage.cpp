#include "UJpegImage.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {
struct TJpegErrors
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TJpegErrors *>(info->err)->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}

// Decodes into image; false on any error. Kept apart from DecodeJpeg so that
// no object with a destructor lives across setjmp.
bool Decode(const QByteArray &bytes, QImage *image)
{
    jpeg_decompress_struct info;
    TJpegErrors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    errors.base.output_message = OnJpegMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The size is checked before decoding: starting a progressive picture
    // reserves and decodes all of it, whatever few bytes it arrived in.
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > MaxJpegSide
        || info.image_height > MaxJpegSide) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.mem->max_memory_to_use = 256L << 20;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || info.output_width == 0 || info.output_height == 0
        || info.output_width > MaxJpegSide || info.output_height > MaxJpegSide) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    *image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (image->isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
} // namespace

QImage DecodeJpeg(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return QImage();
    QImage image;
    if (!Decode(bytes, &image))
        return QImage();
    return image;
}
