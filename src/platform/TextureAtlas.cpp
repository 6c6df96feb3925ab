#include "TextureAtlas.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace verdel::platform {

namespace {

constexpr int kPadding = 1;       // texels around each copy, repeating its edge, so filtering never bleeds
constexpr int kWhiteSize = 4;     // the white area for untextured triangles
constexpr int kMinLevelSide = 4;  // smaller copies are not made
constexpr int kMaxLevels = 12;

using Premultiplied = std::array<float, 4>;

// Area-weighted resampling of one line of `from` samples to `to` samples (to <= from): each output sample
// averages the stretch of input it covers, partial samples weighted by their overlap.
template <class Get, class Put>
void ResampleLine(int from, int to, Get get, Put put) {
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double start = i * step, end = (i + 1) * step;
        Premultiplied sum{};
        for (int s = static_cast<int>(start); s < from && s < end; ++s) {
            const double weight = std::min<double>(end, s + 1) - std::max<double>(start, s);
            const Premultiplied value = get(s);
            for (int c = 0; c < 4; ++c) sum[c] += static_cast<float>(weight) * value[c];
        }
        for (int c = 0; c < 4; ++c) sum[c] /= static_cast<float>(step);
        put(i, sum);
    }
}

// A copy of the picture at width x height, with premultiplied averaging so transparent texels do not darken
// the edges of what is drawn.
std::vector<std::uint32_t> Downscale(const Texture& source, int width, int height) {
    std::vector<Premultiplied> wide(static_cast<std::size_t>(source.width) * source.height);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const std::uint32_t p = source.pixels[i];
        const float a = static_cast<float>(p >> 24) / 255.0f;
        wide[i] = {static_cast<float>(p & 0xff) / 255.0f * a,
                   static_cast<float>((p >> 8) & 0xff) / 255.0f * a,
                   static_cast<float>((p >> 16) & 0xff) / 255.0f * a, a};
    }
    std::vector<Premultiplied> rows(static_cast<std::size_t>(width) * source.height);
    for (int y = 0; y < source.height; ++y)
        ResampleLine(
            source.width, width, [&](int x) { return wide[static_cast<std::size_t>(y) * source.width + x]; },
            [&](int x, const Premultiplied& v) { rows[static_cast<std::size_t>(y) * width + x] = v; });
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
    for (int x = 0; x < width; ++x)
        ResampleLine(
            source.height, height, [&](int y) { return rows[static_cast<std::size_t>(y) * width + x]; },
            [&](int y, const Premultiplied& v) {
                const float a = v[3];
                auto channel = [&](float premultiplied) {
                    const float straight = a > 0 ? premultiplied / a : 0.0f;
                    return static_cast<std::uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
                };
                out[static_cast<std::size_t>(y) * width + x] =
                    PackRgba(channel(v[0]), channel(v[1]), channel(v[2]),
                             static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f)));
            });
    return out;
}

struct Item {
    int texture = -1;  // index into the list; -1 for the white area
    int level = 0;
    int width = 0, height = 0;  // of the copy, without padding
    int x = 0, y = 0;           // placed corner of the copy (inside its padding)
    bool placed = false;
};

// Every copy of every usable picture (each sqrt(2) smaller than the last), then the white area.
std::vector<Item> EveryCopy(const std::vector<TexturePtr>& textures) {
    std::vector<Item> items;
    for (int t = 0; t < static_cast<int>(textures.size()); ++t) {
        const Texture& texture = *textures[t];
        if (texture.width <= 0 || texture.height <= 0 ||
            texture.pixels.size() != static_cast<std::size_t>(texture.width) * texture.height)
            continue;
        for (int level = 0; level < kMaxLevels; ++level) {
            const double scale = std::pow(2.0, -level / 2.0);
            const int w = std::max(1, static_cast<int>(std::lround(texture.width * scale)));
            const int h = std::max(1, static_cast<int>(std::lround(texture.height * scale)));
            if (level > 0 && std::min(w, h) < kMinLevelSide) break;
            items.push_back({t, level, w, h});
        }
    }
    items.push_back({-1, 0, kWhiteSize, kWhiteSize});
    return items;
}

std::vector<Item*> TallestFirst(std::vector<Item>& items) {
    std::vector<Item*> byHeight;
    for (Item& item : items) byHeight.push_back(&item);
    std::stable_sort(byHeight.begin(), byHeight.end(),
                     [](const Item* a, const Item* b) { return a->height > b->height; });
    return byHeight;
}

// Shelf packing, in the given order; returns the height used, or -1 when a copy is wider than the atlas.
int Pack(const std::vector<Item*>& byHeight, int atlasWidth) {
    int shelfY = 0, shelfHeight = 0, cursorX = 0;
    for (Item* item : byHeight) {
        const int w = item->width + 2 * kPadding, h = item->height + 2 * kPadding;
        if (w > atlasWidth) return -1;
        if (cursorX + w > atlasWidth) {
            shelfY += shelfHeight;
            shelfHeight = 0;
            cursorX = 0;
        }
        item->x = cursorX + kPadding;
        item->y = shelfY + kPadding;
        cursorX += w;
        shelfHeight = std::max(shelfHeight, h);
    }
    return shelfY + shelfHeight;
}

// Too much for one texture: the copies in order as long as they fit, the rest left out. The height used.
int PackWhatFits(const std::vector<Item*>& byHeight, int atlasWidth, int maxSize) {
    int y = 0, shelfHeight = 0, x = 0;
    for (Item* item : byHeight) {
        const int w = item->width + 2 * kPadding, h = item->height + 2 * kPadding;
        if (x + w > atlasWidth) {
            y += shelfHeight;
            shelfHeight = 0;
            x = 0;
        }
        if (w > atlasWidth || y + h > maxSize) continue;
        item->x = x + kPadding;
        item->y = y + kPadding;
        item->placed = true;
        x += w;
        shelfHeight = std::max(shelfHeight, h);
    }
    return std::min(maxSize, y + shelfHeight);
}

struct Layout {
    int width = 64, height = 0;
    bool allFit = true;
};

// Places every copy: the narrowest power-of-two width whose packing is no taller than wide (or the largest
// allowed, keeping what fits).
Layout Place(std::vector<Item>& items, int maxSize) {
    const std::vector<Item*> byHeight = TallestFirst(items);
    Layout layout;
    int usedHeight = -1;
    for (int width = 64; width <= maxSize; width *= 2) {
        layout.width = width;
        usedHeight = Pack(byHeight, width);
        if (usedHeight >= 0 && usedHeight <= width) break;
    }
    if (usedHeight < 0 || usedHeight > maxSize) {
        layout.allFit = false;
        usedHeight = PackWhatFits(byHeight, layout.width, maxSize);
    } else {
        for (Item& item : items) item.placed = true;
    }
    layout.height = std::max(usedHeight, kWhiteSize + 2 * kPadding);
    return layout;
}

// Which pictures the atlas holds: a picture whose largest copy was left out is left out altogether.
std::vector<bool> PicturesKept(const std::vector<Item>& items, std::size_t pictures) {
    std::vector<bool> keep(pictures, false);
    for (const Item& item : items)
        if (item.texture >= 0 && item.level == 0 && item.placed) keep[item.texture] = true;
    return keep;
}

// The texels of one copy: the white area, the picture itself, or a smaller copy of it.
std::vector<std::uint32_t> TexelsOf(const Item& item, const std::vector<TexturePtr>& textures) {
    if (item.texture < 0)
        return std::vector<std::uint32_t>(static_cast<std::size_t>(kWhiteSize) * kWhiteSize,
                                          PackRgba(255, 255, 255, 255));
    const Texture& source = *textures[item.texture];
    return item.level == 0 ? source.pixels : Downscale(source, item.width, item.height);
}

// The copy and its padding, which repeats the nearest edge texel.
void CopyPadded(const Item& item, const std::vector<std::uint32_t>& texels, Texture& atlas) {
    for (int y = -kPadding; y < item.height + kPadding; ++y)
        for (int x = -kPadding; x < item.width + kPadding; ++x) {
            const int sx = std::clamp(x, 0, item.width - 1), sy = std::clamp(y, 0, item.height - 1);
            atlas.At(item.x + x, item.y + y) = texels[static_cast<std::size_t>(sy) * item.width + sx];
        }
}

}  // namespace

TextureAtlas::TextureAtlas() { Rebuild({}, 64); }

bool TextureAtlas::Holds(const Texture& texture) const {
    auto it = entries_.find(&texture);
    return it != entries_.end() && it->second.revision == texture.revision;
}

bool TextureAtlas::Rebuild(const std::vector<TexturePtr>& textures, int maxSize) {
    std::vector<Item> items = EveryCopy(textures);
    const Layout layout = Place(items, std::max(maxSize, 64));
    const std::vector<bool> keep = PicturesKept(items, textures.size());

    Texture pixels("scene atlas", layout.width, layout.height, 0);
    pixels.revision = ++rebuilds_;
    Entries entries;
    for (const Item& item : items) {
        if (!item.placed || (item.texture >= 0 && !keep[item.texture])) continue;
        CopyPadded(item, TexelsOf(item, textures), pixels);
        const Region region{static_cast<float>(item.x) / layout.width,
                            static_cast<float>(item.y) / layout.height,
                            static_cast<float>(item.x + item.width) / layout.width,
                            static_cast<float>(item.y + item.height) / layout.height,
                            item.width,
                            item.height};
        if (item.texture < 0)
            whiteUv_ = {(item.x + kWhiteSize / 2.0f) / layout.width,
                        (item.y + kWhiteSize / 2.0f) / layout.height};
        else
            Record(entries, textures[item.texture], item.level, region);
    }
    CutChainsAtHoles(entries);
    pixels_ = std::move(pixels);
    entries_ = std::move(entries);
    return layout.allFit;
}

void TextureAtlas::Record(Entries& entries, const TexturePtr& texture, int level, const Region& region) {
    Entry& entry = entries[texture.get()];
    entry.texture = texture;
    entry.revision = texture->revision;
    if (entry.levels.size() <= static_cast<std::size_t>(level)) entry.levels.resize(level + 1);
    entry.levels[level] = region;
}

void TextureAtlas::CutChainsAtHoles(Entries& entries) {
    // A copy left out ends the chain of smaller copies there.
    for (auto& [texture, entry] : entries) {
        auto hole = std::find_if(entry.levels.begin(), entry.levels.end(),
                                 [](const Region& r) { return r.width == 0; });
        entry.levels.erase(hole, entry.levels.end());
    }
}

const TextureAtlas::Region* TextureAtlas::Find(const Texture& texture, float screenWidth,
                                               float screenHeight) const {
    auto it = entries_.find(&texture);
    if (it == entries_.end() || it->second.levels.empty()) return nullptr;
    const std::vector<Region>& levels = it->second.levels;
    const Region& full = levels.front();
    const float scale = std::max(screenWidth / static_cast<float>(full.width),
                                 screenHeight / static_cast<float>(full.height));
    if (!(scale > 0) || scale >= 1) return &full;
    // Copy k is 2^(-k/2) of the full size: pick the one nearest the drawn size on a logarithmic scale.
    const int level = static_cast<int>(std::lround(-2.0f * std::log2(scale)));
    return &levels[std::clamp<std::size_t>(static_cast<std::size_t>(std::max(level, 0)), 0,
                                           levels.size() - 1)];
}

}  // namespace verdel::platform
