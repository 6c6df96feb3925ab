#include "PictureScaler.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace verdel::platform {

namespace {

using Premultiplied = std::array<float, 4>;

// Area-weighted resampling of `from` samples to `to` samples (to <= from): each output sample averages the
// stretch of input it covers, partial samples weighted by their overlap. The weights of every output sample,
// worked out once for all the lines of a picture.
struct Taps {
    std::vector<int> first, count;
    std::vector<float> weights;  // `count[i]` of them for output i, in order, already divided by the stretch

    Taps(int from, int to) : first(static_cast<std::size_t>(to)), count(static_cast<std::size_t>(to)) {
        const double step = static_cast<double>(from) / to;
        for (int i = 0; i < to; ++i) {
            const double start = i * step, end = (i + 1) * step;
            first[static_cast<std::size_t>(i)] = static_cast<int>(start);
            for (int s = static_cast<int>(start); s < from && s < end; ++s) {
                const double weight = std::min<double>(end, s + 1) - std::max<double>(start, s);
                weights.push_back(static_cast<float>(weight / step));
                ++count[static_cast<std::size_t>(i)];
            }
        }
    }
};

std::uint8_t Byte(float unit) {
    return static_cast<std::uint8_t>(std::clamp(unit, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Half the picture (rounded down, at least a texel), each texel the average of the 2x2 it covers, weighted
// by their opacity so transparent texels do not darken the edges of what is drawn.
Texture Halved(const Texture& from) {
    Texture half(from.name, std::max(1, from.width / 2), std::max(1, from.height / 2));
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const std::uint32_t p =
                        from.At(std::min(from.width - 1, 2 * x + dx), std::min(from.height - 1, 2 * y + dy));
                    const unsigned alpha = p >> 24;
                    for (int c = 0; c < 3; ++c) sum[c] += ((p >> (8 * c)) & 0xffu) * alpha;
                    sum[3] += alpha;
                }
            const auto channel = [&](int c) { return sum[3] ? (sum[c] + sum[3] / 2) / sum[3] : 0u; };
            half.At(x, y) =
                PackRgba(static_cast<std::uint8_t>(channel(0)), static_cast<std::uint8_t>(channel(1)),
                         static_cast<std::uint8_t>(channel(2)), static_cast<std::uint8_t>((sum[3] + 2) / 4));
        }
    return half;
}

// a * b / 255, rounded.
std::uint32_t Times(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t product = a * b + 128;
    return (product + (product >> 8)) >> 8;
}

}  // namespace

std::vector<std::uint32_t> PictureScaler::Downscaled(const Texture& source, int width, int height) {
    const std::size_t sourceWidth = static_cast<std::size_t>(source.width);
    std::vector<Premultiplied> wide(sourceWidth * source.height);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const std::uint32_t p = source.pixels[i];
        const float a = static_cast<float>(p >> 24) / 255.0f;
        wide[i] = {static_cast<float>(p & 0xff) / 255.0f * a,
                   static_cast<float>((p >> 8) & 0xff) / 255.0f * a,
                   static_cast<float>((p >> 16) & 0xff) / 255.0f * a, a};
    }
    const Taps across(source.width, width), down(source.height, height);
    // Each row narrowed, then the rows averaged down.
    std::vector<Premultiplied> rows(static_cast<std::size_t>(width) * source.height);
    for (int y = 0; y < source.height; ++y) {
        const Premultiplied* line = &wide[static_cast<std::size_t>(y) * sourceWidth];
        const float* weight = across.weights.data();
        for (int x = 0; x < width; ++x) {
            Premultiplied sum{};
            const Premultiplied* in = line + across.first[static_cast<std::size_t>(x)];
            for (int t = 0; t < across.count[static_cast<std::size_t>(x)]; ++t, ++weight)
                for (int c = 0; c < 4; ++c) sum[c] += *weight * in[t][c];
            rows[static_cast<std::size_t>(y) * width + x] = sum;
        }
    }
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
    std::vector<Premultiplied> sums(static_cast<std::size_t>(width));
    const float* weight = down.weights.data();
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), Premultiplied{});
        for (int t = 0; t < down.count[static_cast<std::size_t>(y)]; ++t, ++weight) {
            const Premultiplied* in =
                &rows[static_cast<std::size_t>(down.first[static_cast<std::size_t>(y)] + t) * width];
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c) sums[static_cast<std::size_t>(x)][c] += *weight * in[x][c];
        }
        for (int x = 0; x < width; ++x) {
            const Premultiplied& v = sums[static_cast<std::size_t>(x)];
            const float unpremultiply = v[3] > 0 ? 1.0f / v[3] : 0.0f;
            out[static_cast<std::size_t>(y) * width + x] =
                PackRgba(Byte(v[0] * unpremultiply), Byte(v[1] * unpremultiply), Byte(v[2] * unpremultiply),
                         Byte(v[3]));
        }
    }
    return out;
}

const PictureScaler::Halvings* PictureScaler::HalvingsOf(const TexturePtr& picture, int width, int height) {
    if (picture->width <= 0 || picture->height <= 0 ||
        picture->pixels.size() != static_cast<std::size_t>(picture->width) * picture->height)
        return nullptr;
    Halvings& halvings = halvings_[picture.get()];
    if (halvings.keep != picture || halvings.revision != picture->Revision()) {
        halvings.keep = picture;
        halvings.revision = picture->Revision();
        halvings.levels.clear();
    }
    // Halved only as far as a copy of this size needs, down to the smallest halving at least as large as
    // it: a picture drawn near its own size (the tiles' faces) needs none, and keeps none.
    while (true) {
        const Texture& last = halvings.levels.empty() ? *picture : halvings.levels.back();
        if (last.width <= 1 && last.height <= 1) break;
        if (std::max(1, last.width / 2) < width || std::max(1, last.height / 2) < height) break;
        halvings.levels.push_back(Halved(last));
    }
    return &halvings;
}

PictureScaler::Copy PictureScaler::Make(const TexturePtr& picture, int width, int height, std::uint8_t r,
                                        std::uint8_t g, std::uint8_t b, std::uint8_t a,
                                        const std::uint8_t* backdrop) {
    Copy copy;
    const Halvings* halvings =
        picture && width > 0 && height > 0 ? HalvingsOf(picture, width, height) : nullptr;
    if (!halvings) return copy;
    // The smallest halving that still has a texel for every pixel of the copy (the picture itself when the
    // copy is larger).
    const Texture* level = picture.get();
    for (const Texture& smaller : halvings->levels)
        if (smaller.width >= width && smaller.height >= height) level = &smaller;
    copy.width = width;
    copy.height = height;
    copy.argb.resize(static_cast<std::size_t>(width) * height);
    const bool smaller = width <= level->width && height <= level->height;
    std::vector<std::uint32_t> averaged;
    if (smaller && (width != level->width || height != level->height))
        averaged = Downscaled(*level, width, height);
    const std::uint32_t* pixels = averaged.empty() ? level->pixels.data() : averaged.data();
    const int pitch = averaged.empty() ? level->width : width;
    // Else the texel under each pixel's centre.
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[static_cast<std::size_t>(x)] =
            averaged.empty()
                ? static_cast<int>((2 * static_cast<long long>(x) + 1) * level->width / (2 * width))
                : x;
    std::uint32_t opaque = 0xff;
    for (int y = 0; y < height; ++y) {
        const int row =
            averaged.empty()
                ? static_cast<int>((2 * static_cast<long long>(y) + 1) * level->height / (2 * height))
                : y;
        const std::uint32_t* from = pixels + static_cast<std::size_t>(row) * pitch;
        std::uint32_t* to = &copy.argb[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = from[columns[static_cast<std::size_t>(x)]];
            const std::uint32_t alpha = Times(p >> 24, a);
            opaque &= alpha;
            const std::uint32_t red = Times(p & 0xffu, r), green = Times((p >> 8) & 0xffu, g),
                                blue = Times((p >> 16) & 0xffu, b);
            if (backdrop)  // as blending it over the colour would
                to[x] = 0xff000000u | (Times(red, alpha) + Times(backdrop[0], 255 - alpha)) << 16 |
                        (Times(green, alpha) + Times(backdrop[1], 255 - alpha)) << 8 |
                        (Times(blue, alpha) + Times(backdrop[2], 255 - alpha));
            else
                to[x] = alpha << 24 | red << 16 | green << 8 | blue;
        }
    }
    if (backdrop) opaque = 0xff;
    copy.opaque = opaque == 0xff;
    return copy;
}

void PictureScaler::DropUnheld() {
    std::erase_if(halvings_, [](const auto& entry) { return entry.second.keep.use_count() <= 1; });
}

}  // namespace verdel::platform
