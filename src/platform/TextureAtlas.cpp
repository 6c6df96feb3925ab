#include "TextureAtlas.hpp"

#include "PictureScaler.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace verdel::platform {

namespace {

constexpr int kPadding = 1;       // texels around each copy, repeating its edge, so filtering never bleeds
constexpr int kWhiteSize = 4;     // the white area for untextured triangles
constexpr int kMinLevelSide = 4;  // smaller copies are not made
constexpr int kMaxLevels = 12;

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

// The texels of one copy of a picture: the picture itself, or a smaller copy of it.
std::vector<std::uint32_t> CopyTexels(const Texture& source, int level, int width, int height) {
    return level == 0 ? source.pixels : PictureScaler::Downscaled(source, width, height);
}

// The texels of one copy: the white area, or a copy of a picture.
std::vector<std::uint32_t> TexelsOf(const Item& item, const std::vector<TexturePtr>& textures) {
    if (item.texture < 0)
        return std::vector<std::uint32_t>(static_cast<std::size_t>(kWhiteSize) * kWhiteSize,
                                          PackRgba(255, 255, 255, 255));
    return CopyTexels(*textures[item.texture], item.level, item.width, item.height);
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
    return it != entries_.end() && it->second.revision == texture.Revision();
}

bool TextureAtlas::Rebuild(const std::vector<TexturePtr>& textures, int maxSize) {
    std::vector<Item> items = EveryCopy(textures);
    const Layout layout = Place(items, std::max(maxSize, 64));
    const std::vector<bool> keep = PicturesKept(items, textures.size());

    // Without its pixels the atlas is only the layout: the regions, which the faces' coordinates and the
    // pieces cut out of it follow.
    Texture pixels("scene atlas", makesPixels_ ? layout.width : 0, makesPixels_ ? layout.height : 0, 0);
    pixels.width = layout.width;
    pixels.height = layout.height;
    ++rebuilds_;
    Entries entries;
    for (const Item& item : items) {
        if (!item.placed || (item.texture >= 0 && !keep[item.texture])) continue;
        if (makesPixels_) CopyPadded(item, TexelsOf(item, textures), pixels);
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
    entry.revision = texture->Revision();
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

const TextureAtlas::Region* TextureAtlas::RegionAt(const Texture& texture, Vec2 uv, int* level) const {
    auto it = entries_.find(&texture);
    if (it == entries_.end() || it->second.revision != texture.Revision()) return nullptr;
    const std::vector<Region>& levels = it->second.levels;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const Region& r = levels[k];
        if (uv.x < r.u0 || uv.x > r.u1 || uv.y < r.v0 || uv.y > r.v1) continue;
        if (level) *level = static_cast<int>(k);
        return &r;
    }
    return nullptr;
}

Texture TextureAtlas::CutOut(const Texture& texture, int level) const {
    auto it = entries_.find(&texture);
    if (it == entries_.end() || level < 0 || static_cast<std::size_t>(level) >= it->second.levels.size())
        return {};
    const Region& r = it->second.levels[static_cast<std::size_t>(level)];
    Texture piece(texture.name, r.width + 2 * kPadding, r.height + 2 * kPadding);
    const Item item{
        .texture = 0, .level = level, .width = r.width, .height = r.height, .x = kPadding, .y = kPadding};
    CopyPadded(item, CopyTexels(texture, level, r.width, r.height), piece);
    return piece;
}

int TextureAtlas::Padding() { return kPadding; }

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
