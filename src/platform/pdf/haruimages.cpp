#include "harudocument.h"

// libharu's own object and stream headers: pictures are put into image
// objects already compressed (see newImage).
#include <hpdf_doc.h>
#include <hpdf_objects.h>
#include <hpdf_streams.h>
#include <zlib.h>

// newImage and ImageDeflater write into libharu's image record itself (its
// `stream`, `filter` and `write_fn` fields, and the memory stream behind
// `stream`), which is no public interface. Built against its own headers,
// another libharu would put those fields where it keeps them; the risk is
// that it fills the record differently (another kind of stream behind
// `stream`, other filters, another way of writing or freeing it), so that
// what we put there is not what it then expects. Before allowing another
// version, compare what HPDF_LoadRawImageFromMem puts into the record, the
// meaning of HPDF_STREAM_FILTER_NONE, and how HPDF_MemStream_FreeData and the
// writing of an image object use `stream`, `filter` and `write_fn` with
// 2.3.0's.
static_assert(HPDF_VERSION_ID == 20300, "the picture path is written for libharu 2.3.0's image record only");

#include <QImage>

namespace pdf {

int HaruDocument::addImage(const QImage& picture)
{
    m_currentImage = nullptr;
    if (picture.isNull())
        return 0;

    // The report repeats its emblem and logo on every page: one copy of
    // each picture, known by its pixels' identity.
    HPDF_Image image = m_imagesByPicture.value(picture.cacheKey(), nullptr);
    if (!image) {
        image = loadPixels(picture);
        m_imagesByPicture.insert(picture.cacheKey(), image);
    }
    m_images.push_back(image);
    m_currentImage = image;
    return static_cast<int>(m_images.size());
}

namespace {

HPDF_STATUS writeFlateFilter(HPDF_Dict, HPDF_Stream stream)
{
    return HPDF_Stream_WriteStr(stream, "/Filter /FlateDecode\012");
}

// Deflates rows of pixels straight into an image object's stream, in
// pieces, at zlib's fastest level: libharu would deflate them at the
// default level, which takes most of an export.
class ImageDeflater {
public:
    explicit ImageDeflater(HPDF_Image image)
        : m_image(image)
    {
        if (deflateInit(&m_zlib, Z_BEST_SPEED) != Z_OK)
            throw PdfError("A picture could not be compressed");
    }
    ~ImageDeflater() { deflateEnd(&m_zlib); }
    ImageDeflater(const ImageDeflater&) = delete;
    ImageDeflater& operator=(const ImageDeflater&) = delete;

    void add(const unsigned char* data, std::size_t size) { run(data, size, Z_NO_FLUSH); }
    void finish() { run(nullptr, 0, Z_FINISH); }

private:
    void run(const unsigned char* data, std::size_t size, int flush)
    {
        m_zlib.next_in = const_cast<Bytef*>(data);
        m_zlib.avail_in = static_cast<uInt>(size);
        int status = Z_OK;
        do {
            m_zlib.next_out = m_out;
            m_zlib.avail_out = sizeof m_out;
            status = deflate(&m_zlib, flush);
            if (status == Z_STREAM_ERROR)
                throw PdfError("A picture could not be compressed");
            const auto produced = static_cast<HPDF_UINT>(sizeof m_out - m_zlib.avail_out);
            if (produced > 0 && HPDF_Stream_Write(m_image->stream, m_out, produced) != HPDF_OK)
                throw PdfError("A picture could not be stored");
        } while (m_zlib.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }

    HPDF_Image m_image;
    z_stream m_zlib {};
    unsigned char m_out[32768];
};

} // namespace

// An image object of the picture's size whose stream is filled and
// compressed here (see ImageDeflater) and written to the file as it is.
HPDF_Image HaruDocument::newImage(int width, int height, HPDF_ColorSpace colorSpace)
{
    const HPDF_BYTE pixel[3] = { 0, 0, 0 };
    HPDF_Image image = HPDF_LoadRawImageFromMem(m_doc.get(), pixel, 1, 1, colorSpace, 8);
    check();
    HPDF_Dict_AddNumber(image, "Width", width);
    HPDF_Dict_AddNumber(image, "Height", height);
    check();
    HPDF_MemStream_FreeData(image->stream);
    image->filter = HPDF_STREAM_FILTER_NONE;
    image->write_fn = &writeFlateFilter;
    return image;
}

HPDF_Image HaruDocument::loadPixels(const QImage& picture)
{
    // Rows are read as 32-bit pixels; other formats are converted first.
    QImage source = picture;
    if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32
        && source.format() != QImage::Format_ARGB32_Premultiplied)
        source = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = source.width();
    const int height = source.height();
    const bool premultiplied = source.format() == QImage::Format_ARGB32_Premultiplied;
    bool transparent = false;
    if (source.format() != QImage::Format_RGB32) {
        for (int y = 0; y < height && !transparent; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            transparent = std::any_of(row, row + width, [](QRgb pixel) { return qAlpha(pixel) != 0xFF; });
        }
    }

    // The colour without padding, and the alpha channel as a soft mask of
    // its own when the picture is not opaque.
    HPDF_Image image = newImage(width, height, HPDF_CS_DEVICE_RGB);
    HPDF_Image mask = transparent ? newImage(width, height, HPDF_CS_DEVICE_GRAY) : nullptr;
    ImageDeflater colour(image);
    std::optional<ImageDeflater> alpha;
    if (mask)
        alpha.emplace(mask);
    std::vector<unsigned char> rgbRow(static_cast<std::size_t>(width) * 3);
    std::vector<unsigned char> alphaRow(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        unsigned char* rgb = rgbRow.data();
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = premultiplied ? qUnpremultiply(row[x]) : row[x];
            *rgb++ = static_cast<unsigned char>(qRed(pixel));
            *rgb++ = static_cast<unsigned char>(qGreen(pixel));
            *rgb++ = static_cast<unsigned char>(qBlue(pixel));
            alphaRow[static_cast<std::size_t>(x)] = static_cast<unsigned char>(qAlpha(pixel));
        }
        colour.add(rgbRow.data(), rgbRow.size());
        if (alpha)
            alpha->add(alphaRow.data(), alphaRow.size());
    }
    colour.finish();
    if (alpha) {
        alpha->finish();
        HPDF_Image_AddSMask(image, mask);
        check();
    }
    return image;
}

void HaruDocument::placeImage(double left, double bottom, double width, double height)
{
    HPDF_Page_DrawImage(m_page, m_currentImage, static_cast<HPDF_REAL>(left), static_cast<HPDF_REAL>(bottom),
        static_cast<HPDF_REAL>(width), static_cast<HPDF_REAL>(height));
    check();
}

void HaruDocument::fitImage(double left, double top, double width, double height)
{
    if (!m_currentImage)
        return;
    const double imageWidth = HPDF_Image_GetWidth(m_currentImage);
    const double imageHeight = HPDF_Image_GetHeight(m_currentImage);
    if (imageWidth <= 0 || imageHeight <= 0)
        return;
    const double scale = std::min(width / imageWidth, height / imageHeight);
    placeImage(left, top - imageHeight * scale, imageWidth * scale, imageHeight * scale);
}

void HaruDocument::drawImage(double left, double top, double width, double height)
{
    if (!m_currentImage)
        return;
    placeImage(left, top - height, width, height);
}

} // namespace pdf
