#include "platform/sdl/SdlBackend.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/InputQueue.hpp"
#include "platform/Renderer.hpp"
#include "platform/SceneMesher.hpp"
#include "platform/sdl/SdlAudioDevice.hpp"
#include "platform/sdl/SdlWidgetPainter.hpp"

namespace verdel::platform {

namespace {

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Only web and mail links leave the game: a link that names a local file or another program is refused.
bool OpensSafely(const std::string& url) {
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return false;
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    return lower.starts_with("https://") || lower.starts_with("http://") || lower.starts_with("mailto:");
}

// What is kept of a body drawn into the scene cache, to find what changed the next time.
struct DrawnBody {
    std::uint64_t hash;
    PixelRect bounds;
};

}  // namespace

struct SdlBackend::State {
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Engine* engine = nullptr;

    InputQueue input;
    std::deque<SDL_Event> waiting;  // taken by WaitForEvent, handled by the next Poll
    std::map<SDL_FingerID, int> fingers;
    bool mouseDown = false;
    bool minimised = false;
    bool keepsBackBuffer = false;
    std::unordered_map<const Renderer*, std::shared_ptr<LifeFlag>> visible;  // in the last built frame

    std::unique_ptr<SdlAudioDevice> audio;
    std::unique_ptr<SdlWidgetPainter> widgets;

    SceneMesher mesher;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> subset;  // indices of the triangles that reach into one changed area
    bool built = false;
    std::uint64_t builtScene = 0;
    SDL_Texture* atlas = nullptr;
    std::uint64_t atlasRevision = 0;
    int atlasWidth = 0, atlasHeight = 0;

    // The drawn scene, kept in a texture so a frame where only widgets changed costs one copy, and a
    // frame where a few tiles changed redraws only the rectangle around them.
    bool useCache = true;
    SDL_Texture* cache = nullptr;
    int cacheWidth = 0, cacheHeight = 0;
    bool cacheValid = false;
    std::uint64_t cachedAtlas = 0;
    Color cachedBackground{};
    std::unordered_map<const SceneObject*, DrawnBody> cachedBodies;

    bool drawnOnce = false;
    bool forceRedraw = true;
    std::uint64_t drawnScene = 0, drawnWidgets = 0;
    double lastDrawMs = 0;
    bool lastDrew = false;

    ~State() {
        widgets.reset();
        if (atlas) SDL_DestroyTexture(atlas);
        if (cache) SDL_DestroyTexture(cache);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        // SDL's video stays up until the process ends (see Create).
    }

    void DrawableSize(int& width, int& height) const {
        width = height = 0;
        if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0)
            SDL_GetWindowSize(window, &width, &height);
    }

    void UpdateScreenSize(Engine& target) {
        int width = 0, height = 0;
        DrawableSize(width, height);
        if (width > 0 && height > 0) target.GetScreen().SetSize(width, height);
        float dpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0 && dpi > 0)
            target.GetScreen().SetDpi(dpi);
        forceRedraw = true;
    }

    // Window coordinates (the mouse's) to drawable pixels.
    Vec2 ToPixels(float x, float y) const {
        int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        DrawableSize(width, height);
        const float sx = windowWidth > 0 ? static_cast<float>(width) / windowWidth : 1.0f;
        const float sy = windowHeight > 0 ? static_cast<float>(height) / windowHeight : 1.0f;
        return {x * sx, y * sy};
    }

    int FingerId(SDL_FingerID finger, bool allocate) {
        if (auto it = fingers.find(finger); it != fingers.end()) return it->second;
        if (!allocate) return -1;
        int id = 1;  // the lowest free id from 1 on; 0 is the mouse
        for (bool taken = true; taken; ++id) {
            taken = std::any_of(fingers.begin(), fingers.end(),
                                [&](const auto& entry) { return entry.second == id; });
            if (!taken) break;
        }
        fingers[finger] = id;
        return id;
    }

    void Handle(Engine& target, const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                target.GetApplication().Quit();
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        target.GetApplication().Quit();
                        break;
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateScreenSize(target);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimised = false;
                        UpdateScreenSize(target);
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        forceRedraw = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // A press held while the window lost focus is let go without a click.
                        input.CancelAll();
                        mouseDown = false;
                        fingers.clear();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                input.Down(0,
                           ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
                mouseDown = true;
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
                input.Move(0,
                           ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                input.Up(0, ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
                mouseDown = false;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const int id = FingerId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
                if (id < 0) break;
                int width = 0, height = 0;
                DrawableSize(width, height);
                const Vec2 point{event.tfinger.x * static_cast<float>(width),
                                 event.tfinger.y * static_cast<float>(height)};
                if (event.type == SDL_FINGERDOWN) {
                    input.Down(id, point);
                } else if (event.type == SDL_FINGERMOTION) {
                    input.Move(id, point);
                } else {
                    input.Up(id, point);
                    fingers.erase(event.tfinger.fingerId);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (event.key.repeat) break;
                // Escape, and the back key of devices that have one.
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
                    input.Key(Key::Escape, event.type == SDL_KEYDOWN);
                break;
            case SDL_RENDER_DEVICE_RESET:
                // Every texture is gone: the atlas and the texts are made again.
                if (atlas) SDL_DestroyTexture(atlas);
                atlas = nullptr;
                atlasRevision = 0;
                mesher.Atlas().Forget();  // its pixels went with the upload: make them again
                if (widgets) widgets->DropTextures();
                [[fallthrough]];
            case SDL_RENDER_TARGETS_RESET:
                cacheValid = false;
                forceRedraw = true;
                break;
            default:
                break;
        }
    }

    void UploadAtlas() {
        const Texture& pixels = mesher.Atlas().Pixels();
        if (atlas && atlasRevision == pixels.revision) return;
        if (atlas && (atlasWidth != pixels.width || atlasHeight != pixels.height)) {
            SDL_DestroyTexture(atlas);
            atlas = nullptr;
        }
        if (!atlas) {
            atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      pixels.width, pixels.height);
            if (!atlas) return;
            SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(atlas, SDL_ScaleModeLinear);
            atlasWidth = pixels.width;
            atlasHeight = pixels.height;
        }
        if (pixels.pixels.size() != static_cast<std::size_t>(pixels.width) * pixels.height) return;
        SDL_UpdateTexture(atlas, nullptr, pixels.pixels.data(), pixels.width * 4);
        atlasRevision = pixels.revision;
        // The renderer has its own copy now; the atlas can be several megabytes.
        mesher.Atlas().ReleasePixels();
    }

    // Tells the objects whose renderers are on the screen now and were not in the last built frame.
    void NotifyBecameVisible(Engine& target) {
        std::unordered_map<const Renderer*, std::shared_ptr<LifeFlag>> now;
        std::vector<SceneObject*> newly;
        for (const Renderer* renderer : mesher.DrawnRenderers()) {
            now.emplace(renderer, renderer->Life());
            const auto before = visible.find(renderer);
            // The same address may be a new renderer: its life flag tells them apart.
            if (before == visible.end() || before->second != renderer->Life())
                newly.push_back(&renderer->Owner());
        }
        visible = std::move(now);
        for (SceneObject* object : newly)
            if (object->IsAlive()) target.NotifyBecameVisible(*object);
    }

    void BuildScene(Engine& target, std::uint64_t revision) {
        mesher.Build(target);
        NotifyBecameVisible(target);
        UploadAtlas();
        vertices.resize(mesher.Vertices().size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const MeshVertex& v = mesher.Vertices()[i];
            vertices[i] = {{v.position.x, v.position.y}, {v.r, v.g, v.b, v.a}, {v.uv.x, v.uv.y}};
        }
        built = true;
        builtScene = revision;
    }

    // Draws the scene's triangles; with an area, only those of the bodies that reach into it (the rest
    // would be clipped away anyway).
    void DrawGeometry(const SDL_Rect* area = nullptr) {
        if (vertices.empty() || mesher.Indices().empty()) return;
        const std::vector<int>* indices = &mesher.Indices();
        if (area) {
            subset.clear();
            for (const MeshBody& body : mesher.Bodies()) {
                const PixelRect& b = body.bounds;
                if (b.x > static_cast<float>(area->x + area->w) ||
                    b.x + b.width < static_cast<float>(area->x) ||
                    b.y > static_cast<float>(area->y + area->h) ||
                    b.y + b.height < static_cast<float>(area->y))
                    continue;
                subset.insert(subset.end(),
                              mesher.Indices().begin() + static_cast<std::ptrdiff_t>(body.firstIndex),
                              mesher.Indices().begin() +
                                  static_cast<std::ptrdiff_t>(body.firstIndex + body.indexCount));
            }
            if (subset.empty()) return;
            indices = &subset;
        }
        SDL_RenderGeometry(renderer, atlas, vertices.data(), static_cast<int>(vertices.size()),
                           indices->data(), static_cast<int>(indices->size()));
    }

    // Makes sure the cache texture matches the drawable; false when there can be none.
    bool EnsureCache(int width, int height) {
        if (!useCache) return false;
        if (cache && cacheWidth == width && cacheHeight == height) return true;
        if (cache) SDL_DestroyTexture(cache);
        // The window's own pixel format, so copying the cache to the screen needs no conversion.
        Uint32 format = SDL_GetWindowPixelFormat(window);
        if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format))
            format = SDL_PIXELFORMAT_ARGB8888;
        cache = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
        cacheValid = false;
        if (!cache) return false;  // e.g. larger than the renderer's textures can be: draw directly
        SDL_SetTextureBlendMode(cache, SDL_BLENDMODE_NONE);
        cacheWidth = width;
        cacheHeight = height;
        return true;
    }

    // The rectangles of the cache to redraw after the scene was rebuilt: around every body that changed,
    // appeared or went, with two pixels of slack for edge rounding. Overlapping rectangles are merged, and
    // so are the closest ones while there are more than a few (each costs a pass over the triangles).
    std::vector<SDL_Rect> ChangedAreas() {
        constexpr std::size_t kMaxAreas = 4;
        std::vector<SDL_Rect> areas;
        auto add = [&](const PixelRect& r) {
            const int left = std::max(0, static_cast<int>(std::floor(r.x)) - 2);
            const int top = std::max(0, static_cast<int>(std::floor(r.y)) - 2);
            const int right = std::min(cacheWidth, static_cast<int>(std::ceil(r.x + r.width)) + 2);
            const int bottom = std::min(cacheHeight, static_cast<int>(std::ceil(r.y + r.height)) + 2);
            if (right > left && bottom > top) areas.push_back({left, top, right - left, bottom - top});
        };
        std::unordered_map<const SceneObject*, DrawnBody> now;
        now.reserve(mesher.Bodies().size());
        for (const MeshBody& body : mesher.Bodies()) {
            now[body.object] = {body.hash, body.bounds};
            auto it = cachedBodies.find(body.object);
            if (it != cachedBodies.end() && it->second.hash == body.hash) continue;
            add(body.bounds);
            if (it != cachedBodies.end()) add(it->second.bounds);
        }
        for (const auto& [object, drawn] : cachedBodies)
            if (!now.count(object)) add(drawn.bounds);
        cachedBodies = std::move(now);

        auto area = [](const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; };
        for (bool merged = true; merged && areas.size() > 1;) {
            merged = false;
            // The pair whose union adds the least area; merged when they overlap or there are too many.
            std::size_t bestA = 0, bestB = 1;
            long long bestGrowth = -1;
            bool overlap = false;
            for (std::size_t a = 0; a < areas.size() && !overlap; ++a)
                for (std::size_t b = a + 1; b < areas.size(); ++b) {
                    SDL_Rect both;
                    SDL_UnionRect(&areas[a], &areas[b], &both);
                    const long long growth = area(both) - area(areas[a]) - area(areas[b]);
                    if (bestGrowth < 0 || growth < bestGrowth) {
                        bestGrowth = growth;
                        bestA = a;
                        bestB = b;
                    }
                    if (SDL_HasIntersection(&areas[a], &areas[b])) {
                        bestA = a;
                        bestB = b;
                        overlap = true;
                        break;
                    }
                }
            if (overlap || areas.size() > kMaxAreas) {
                SDL_UnionRect(&areas[bestA], &areas[bestB], &areas[bestA]);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestB));
                merged = true;
            }
        }
        return areas;
    }

    void RememberAllBodies() {
        cachedBodies.clear();
        for (const MeshBody& body : mesher.Bodies()) cachedBodies[body.object] = {body.hash, body.bounds};
    }

    // Draws the whole frame into the back buffer.
    // With `windowClip`, only that part of the window is drawn (the rest of the back buffer stays as it was).
    void Draw(Engine& target, std::uint64_t sceneRevision, const SDL_Rect* windowClip = nullptr) {
        const bool rebuilt = !built || builtScene != sceneRevision;
        if (rebuilt) BuildScene(target, sceneRevision);
        int width = 0, height = 0;
        DrawableSize(width, height);
        SDL_SetRenderTarget(renderer, nullptr);
        if (EnsureCache(width, height)) {
            const Color bg = mesher.Background();
            const bool full = !cacheValid || cachedAtlas != atlasRevision || !(cachedBackground == bg);
            std::vector<SDL_Rect> areas;
            if (!full && rebuilt) areas = ChangedAreas();
            if (full || !areas.empty()) {
                SDL_SetRenderTarget(renderer, cache);
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
                if (full) {
                    SDL_RenderClear(renderer);
                    RememberAllBodies();
                    DrawGeometry();
                }
                for (const SDL_Rect& area : areas) {
                    SDL_RenderSetClipRect(renderer, &area);
                    SDL_SetRenderDrawColor(renderer, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
                    SDL_RenderFillRect(renderer, &area);
                    DrawGeometry(&area);
                }
                SDL_RenderSetClipRect(renderer, nullptr);
                SDL_SetRenderTarget(renderer, nullptr);
                cacheValid = true;
                cachedAtlas = atlasRevision;
                cachedBackground = bg;
            }
            if (windowClip) SDL_RenderSetClipRect(renderer, windowClip);
            SDL_RenderCopy(renderer, cache, nullptr, nullptr);
        } else {
            const Color bg = mesher.Background();
            SDL_SetRenderDrawColor(renderer, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
            SDL_RenderClear(renderer);
            DrawGeometry();
        }
        widgets->Draw(target);
        SDL_RenderSetClipRect(renderer, nullptr);
    }

    void Presented(std::uint64_t sceneRevision, std::uint64_t widgetRevision) {
        drawnOnce = true;
        forceRedraw = false;
        drawnScene = sceneRevision;
        drawnWidgets = widgetRevision;
    }
};

SdlBackend::SdlBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

SdlBackend::~SdlBackend() { Detach(); }

std::unique_ptr<SdlBackend> SdlBackend::Create(const WindowOptions& options, std::string& error,
                                               bool* noDisplay) {
    if (noDisplay) *noDisplay = false;
    if (options.offscreen) setenv("SDL_VIDEODRIVER", "dummy", 0);
    // A desktop session names its display; without one SDL would try the console's own drivers, which is
    // not what a desktop game is for (and they print their own complaints).
    const auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        if (noDisplay) *noDisplay = true;
        return nullptr;
    }
    // A click on the window when it is not focused already counts as a click in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The screen saver follows the game's sleep setting (Screen::SetSleepTimeout), not SDL's default.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Started once per process and never shut down: shutting it down unloads the X11 libraries SDL loaded,
    // whose leftover allocations then show as leaks of unknown origin to leak checkers at exit.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        if (noDisplay) *noDisplay = true;
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->options = options;
    if (SDL_GetNumVideoDisplays() < 1) {
        error = std::string("no display: ") + SDL_GetError();
        if (noDisplay) *noDisplay = true;
        return nullptr;
    }
    const int width = std::max(1, options.width), height = std::max(1, options.height);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, flags);
    if (!state->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    RendererKind kind = options.offscreen ? RendererKind::Software : options.renderer;
    // The software renderer is the default: with the scene cache it redraws a changed tile as fast as the
    // accelerated one (about 3 ms), and it starts in a fraction of the time and memory that loading a GL
    // driver takes (measured under Xvfb: 95 ms and 47 MB against 320 ms and 133 MB). The accelerated one
    // redraws the whole board faster (5 ms against 25-35 ms), which only a resize or a re-deal needs.
    if (kind == RendererKind::Default) kind = RendererKind::Software;
    if (kind == RendererKind::Gpu) {
        state->renderer =
            SDL_CreateRenderer(state->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!state->renderer)
            state->renderer = SDL_CreateRenderer(state->window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (!state->renderer) {
        // The software renderer's window surface goes straight to the display (X11 shared memory), not
        // through another renderer that would copy it into a texture and draw that every frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        state->renderer =
            SDL_CreateRenderer(state->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!state->renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(state->renderer, &info);
    const int limit = std::min(info.max_texture_width > 0 ? info.max_texture_width : 16384,
                               info.max_texture_height > 0 ? info.max_texture_height : 16384);
    state->mesher.SetMaxAtlasSize(limit);
    state->useCache = options.cacheScene && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    // The software renderer draws straight into the window's surface, which keeps its pixels between frames.
    state->keepsBackBuffer = state->useCache && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    state->widgets = std::make_unique<SdlWidgetPainter>(state->renderer);
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(state)));
}

void SdlBackend::Attach(Engine& engine) {
    State& s = *state_;
    if (s.engine && s.engine != &engine) Detach();
    s.engine = &engine;
    engine.SetInputSource(this);
    engine.SetPresenter(this);
    s.UpdateScreenSize(engine);
    engine.GetApplication().urlOpener = [](const std::string& url) {
        return OpensSafely(url) && SDL_OpenURL(url.c_str()) == 0;
    };
    Screen& screen = engine.GetScreen();
    screen.onSleepTimeoutChanged = [](int timeout) {
        if (timeout == Screen::NeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    };
    screen.onSleepTimeoutChanged(screen.SleepTimeout());
}

void SdlBackend::OpenAudio(Engine& engine) {
    State& s = *state_;
    if (s.audio || s.engine != &engine) return;
    std::string reason;
    s.audio = SdlAudioDevice::Open(engine.GetAudio(), reason);
    if (!s.audio) engine.GetApplication().Report("no audio device: " + reason + "; the game runs silent");
}

void SdlBackend::Detach() {
    State& s = *state_;
    if (!s.engine) return;
    s.audio.reset();  // stops the device's calls into the mixer before the engine can go
    s.engine->SetInputSource(nullptr);
    s.engine->SetPresenter(nullptr);
    s.engine->GetApplication().urlOpener = nullptr;
    s.engine->GetScreen().onSleepTimeoutChanged = nullptr;
    s.engine = nullptr;
}

void SdlBackend::SetFonts(std::shared_ptr<FontRasterizer> fonts) {
    state_->widgets->SetFonts(std::move(fonts));
}

void SdlBackend::Poll(Engine& engine) {
    State& s = *state_;
    while (!s.waiting.empty()) {
        const SDL_Event event = s.waiting.front();
        s.waiting.pop_front();
        s.Handle(engine, event);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) s.Handle(engine, event);
    s.input.Fill(engine.GetInput());
}

bool SdlBackend::WaitForEvent(double timeoutSeconds) {
    State& s = *state_;
    if (!s.waiting.empty() || s.input.Busy()) return true;
    SDL_Event event;
    const int ms = std::isfinite(timeoutSeconds)
                       ? static_cast<int>(std::clamp(timeoutSeconds, 0.0, 3600.0) * 1000)
                       : 3600 * 1000;
    if (!SDL_WaitEventTimeout(&event, ms)) return false;
    s.waiting.push_back(event);
    return true;
}

void SdlBackend::Present(Engine& engine) {
    State& s = *state_;
    s.lastDrew = false;
    if (s.minimised) return;
    const std::uint64_t scene = SceneMesher::Revision(engine);
    const std::uint64_t widgets = SdlWidgetPainter::Revision(engine);
    const bool sceneSame = !s.forceRedraw && s.drawnOnce && scene == s.drawnScene;
    if (sceneSame && widgets == s.drawnWidgets) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    // Only widgets changed (the clock label, a button's look): where the renderer keeps its back buffer
    // between frames (the software one does), redraw just their part of the window.
    std::optional<SDL_Rect> clip;
    if (sceneSame && s.keepsBackBuffer) {
        const PixelRect area = s.widgets->ChangedArea(engine);
        const int left = static_cast<int>(std::floor(area.x)) - 1,
                  top = static_cast<int>(std::floor(area.y)) - 1;
        clip = SDL_Rect{left, top, static_cast<int>(std::ceil(area.x + area.width)) + 1 - left,
                        static_cast<int>(std::ceil(area.y + area.height)) + 1 - top};
    }
    s.Draw(engine, scene, clip ? &*clip : nullptr);
    SDL_RenderPresent(s.renderer);
    s.lastDrawMs = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    s.lastDrew = true;
    s.Presented(scene, widgets);
}

Texture SdlBackend::Capture(Engine& engine) {
    State& s = *state_;
    const std::uint64_t scene = SceneMesher::Revision(engine);
    const std::uint64_t widgets = SdlWidgetPainter::Revision(engine);
    s.Draw(engine, scene);
    int width = 0, height = 0;
    s.DrawableSize(width, height);
    Texture pixels("screenshot", std::max(width, 0), std::max(height, 0));
    if (width > 0 && height > 0 &&
        SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.pixels.data(), width * 4) !=
            0)
        pixels = Texture("screenshot", 0, 0);
    SDL_RenderPresent(s.renderer);
    s.Presented(scene, widgets);
    return pixels;
}

bool SdlBackend::SaveScreenshot(Engine& engine, const std::string& pngPath, std::string& error) {
    Texture pixels = Capture(engine);
    if (pixels.width <= 0 || pixels.height <= 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.pixels.data(), pixels.width, pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool saved = IMG_SavePNG(surface, pngPath.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) error = std::string("cannot write ") + pngPath + ": " + IMG_GetError();
    return saved;
}

double SdlBackend::LastDrawMilliseconds() const { return state_->lastDrawMs; }
bool SdlBackend::LastPresentDrew() const { return state_->lastDrew; }

std::string SdlBackend::RendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(state_->renderer, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

std::uint32_t SdlBackend::WindowId() const { return SDL_GetWindowID(state_->window); }

}  // namespace verdel::platform
