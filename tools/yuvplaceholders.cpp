// Draws the two placeholder pictures that video views show while a stream
// has no signal ("noinput.yuv") or its device is offline ("offline.yuv"):
// 256 x 144, planar YUV 4:2:0 (Y plane, then U, then V), BT.601 video range.
//
//     trivane_yuvplaceholders <output folder>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Keep both dimensions even: toYuv420 walks the picture in 2 x 2 blocks and gives each chroma
// plane kWidth * kHeight / 4 bytes, here 128 x 72 = 9216.
const int kWidth = 256;
const int kHeight = 144;

struct Rgb
{
    double r, g, b;
};

using Picture = std::vector<Rgb>;

unsigned char clampByte(double v)
{
    // The clamp works on the rounded long before the cast, so 255.7 becomes 255 instead of
    // wrapping to 0.
    const long n = std::lround(v);
    return static_cast<unsigned char>(n < 0 ? 0 : (n > 255 ? 255 : n));
}

// Dimmed colour bars over a black band: the usual "no signal" look.
Picture noInputPicture()
{
    static const Rgb bars[] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                               {191, 0, 191},   {191, 0, 0},   {0, 0, 191}};
    const int barCount = int(sizeof bars / sizeof bars[0]);
    Picture p(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Rgb c{0, 0, 0};
            // 144 * 2 / 3 = 96, so rows 0 to 95 carry the bars and the last 48 rows stay black.
            if (y < kHeight * 2 / 3) {
                // Multiplying first spreads seven bars over a width that seven does not divide: x
                // = 36 gives 252 / 256 = 0, x = 37 gives 259 / 256 = 1, and x = 255 gives 1785 /
                // 256 = 6, the last index.
                c = bars[x * barCount / kWidth];
                c = {c.r * 0.5, c.g * 0.5, c.b * 0.5};
            }
            p[y * kWidth + x] = c;
        }
    }
    return p;
}

// Dark grey with a red cross in the middle.
Picture offlinePicture()
{
    Picture p(kWidth * kHeight, Rgb{48, 48, 48});
    const int half = 30;
    const int cx = kWidth / 2;
    const int cy = kHeight / 2;
    for (int y = cy - half; y < cy + half; ++y) {
        for (int x = cx - half; x < cx + half; ++x) {
            const int dx = x - cx;
            const int dy = y - cy;
            // dx - dy is constant along one diagonal and dx + dy along the other, so the tolerance
            // of 4 makes each arm nine pixels wide in a row.
            if (std::abs(dx - dy) <= 4 || std::abs(dx + dy) <= 4)
                p[y * kWidth + x] = Rgb{200, 40, 40};
        }
    }
    return p;
}

std::vector<unsigned char> toYuv420(const Picture &p)
{
    std::vector<unsigned char> out(kWidth * kHeight * 3 / 2);
    unsigned char *yPlane = out.data();
    unsigned char *uPlane = yPlane + kWidth * kHeight;
    unsigned char *vPlane = uPlane + kWidth * kHeight / 4;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const Rgb &c = p[i];
        // The three weights add up to 219, so black gives 16 and full white gives 235.
        yPlane[i] = clampByte(16 + (65.481 * c.r + 128.553 * c.g + 24.966 * c.b) / 255.0);
    }
    for (int y = 0; y < kHeight / 2; ++y) {
        for (int x = 0; x < kWidth / 2; ++x) {
            double r = 0, g = 0, b = 0;
            // The four pixels are averaged before conversion, so chroma blends where a block
            // straddles a colour edge.
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const Rgb &c = p[(2 * y + dy) * kWidth + 2 * x + dx];
                    r += c.r / 4;
                    g += c.g / 4;
                    b += c.b / 4;
                }
            // The weights in each chroma formula cancel out for equal r, g and b, which puts any
            // grey at 128.
            uPlane[y * kWidth / 2 + x] = clampByte(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0);
            vPlane[y * kWidth / 2 + x] = clampByte(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0);
        }
    }
    return out;
}

bool write(const std::string &path, const std::vector<unsigned char> &data)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose stands first so that the file is closed even after a short write, and its result
    // counts because buffered data may fail to reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // A failed first file stops the second from being written; the exit code is then 1, while
    // wrong usage gives 2.
    const bool ok = write(dir + "/noinput.yuv", toYuv420(noInputPicture()))
        && write(dir + "/offline.yuv", toYuv420(offlinePicture()));
    return ok ? 0 : 1;
}
