// A board for the board's tests, made of the board, presentation and engine layers alone: a main camera
// fitted to the board, a tile template (a collider, a body, a face plate with its picture, status colours on
// body and face) and a LayoutBoardManager that lays and deals the board by itself.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "BoardRun.hpp"
#include "platform/AudioClip.hpp"
#include "platform/AudioSource.hpp"
#include "platform/BoxCollider.hpp"
#include "platform/Material.hpp"
#include "platform/Renderer.hpp"
#include "presentation/AssignColorController.hpp"
#include "presentation/AssignTextureController.hpp"

namespace verdel::testing {

struct BoardOptions {
    LayoutBoardManager::BoardTilingStyle style = LayoutBoardManager::BoardTilingStyle::Pyramid;
    float interval = LayoutBoardManager::kDefaultTileCreateInterval;
    std::uint64_t seed = 7;
    // The status colours (inactive, normal, highlight) of the tile's body and of its face plate.
    std::vector<platform::Color> baseColors{{0.4f, 0.4f, 0.4f, 1}, {0, 0.4f, 0.3f, 1}, {0.9f, 0.5f, 0, 1}};
    std::vector<platform::Color> faceColors{{0.8f, 0.8f, 0.7f, 1}, {1, 1, 0.9f, 1}, {1, 0.9f, 0.5f, 1}};
    platform::AudioClipPtr sndLaidPiece{};
    platform::AudioClipPtr sndBoardReady{};
};

struct BoardFixture : BoardRun {
    // A tile fills its slot but for a small gap (slots are 1.5 apart in x, 2 in y, layers 1 apart in z).
    static constexpr platform::Vec3 kTileBody{1.4f, 1.9f, 0.9f};
    // Where each tile type's faces start in the list of 42: nine per suit, seven honours, four seasons, four
    // flowers.
    static constexpr int kTenThousandFaces = 0, kChainFaces = 9, kCoinFaces = 18, kGradeFaces = 27,
                         kSeasonFaces = 34, kFlowerFaces = 38, kFaceCount = 42;
    // The share of the screen's height the board takes, in the middle: the strips above and below hold
    // the game fixture's buttons and labels, which must never lie over a tile.
    static constexpr float kBoardShare = 0.8f;

    explicit BoardFixture(BoardOptions settings = {})
        : BoardRun(settings.seed), options(std::move(settings)), faces(DistinctFaces(kFaceCount)) {
        engine.LoadScene([this](platform::Engine& e) { Build(e); });
    }

    // Places the camera on the board's axis, on the near side of its highest layer, so that every slot of the
    // style shows with half a tile to spare in the width and in the middle kBoardShare of the height.
    void FitCamera() {
        const auto slots = LayoutBoardManager::SlotPositions(options.style);
        if (slots.empty()) return;
        platform::Vec3 low = slots.front(), high = slots.front();
        for (const platform::Vec3& p : slots) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
        const float halfWidth = (high.x - low.x) / 2 + kTileBody.x;
        const float halfHeight = (high.y - low.y) / 2 + kTileBody.y;
        const float tanHalf = std::tan(camera->FieldOfView() / 2 * std::numbers::pi_v<float> / 180);
        const float distance =
            std::max(halfHeight / (tanHalf * kBoardShare), halfWidth / (tanHalf * camera->Aspect()));
        camera->Owner().SetLocalPosition(
            {(low.x + high.x) / 2, (low.y + high.y) / 2, low.z - kTileBody.z / 2 - distance});
        camera->SetClipPlanes(1, distance + 50);
    }

    BoardOptions options;
    std::vector<platform::TexturePtr> faces;
    platform::Ref<MahjongPiece> tileTemplate;

private:
    static platform::Material Colored(const char* name) {
        platform::Material material(name);
        material.WithColor("_Color", {1, 1, 1, 1});
        return material;
    }

    void Build(platform::Engine& e) {
        camera = e.CreateObject("Main Camera")
                     .Add<platform::Camera>(platform::Camera::Settings{.fieldOfViewDeg = 30, .isMain = true});
        FitCamera();
        tileTemplate = BuildTileTemplate(e);
        platform::SceneObject& boardObject = e.CreateObject("Board");
        platform::SceneObject& tiles = boardObject.CreateChild("Tiles");
        boardObject.Add<platform::AudioSource>();
        board = boardObject.Add<LayoutBoardManager>(LayoutBoardManager::Settings{
            .board = tiles,
            .mahjongTempalte = tileTemplate,
            .autoLoad = true,
            .tileCreateInterval = options.interval,
            .boardStyle = options.style,
            .sndLaidPiece = options.sndLaidPiece,
            .sndBoardReady = options.sndBoardReady,
        });
    }

    MahjongPiece& BuildTileTemplate(platform::Engine& e) {
        using platform::MeshShape;
        using platform::Renderer;
        platform::SceneObject& tile = e.CreateTemplate("Tile");
        tile.Add<platform::BoxCollider>(platform::BoxCollider::Settings{.center = {}, .size = kTileBody});
        tile.CreateChild("Base").Add<Renderer>(
            Renderer::Settings{.shape = MeshShape::Box, .size = kTileBody, .material = Colored("Base")});
        // The face is on the side towards the camera (negative z).
        platform::SceneObject& face = tile.CreateChild("Face");
        face.SetLocalPosition({0, 0, -kTileBody.z / 2 - 0.01f});
        face.Add<Renderer>(Renderer::Settings{.shape = MeshShape::Quad,
                                              .size = {kTileBody.x - 0.2f, kTileBody.y - 0.2f, 0},
                                              .material = Colored("Face")});
        platform::SceneObject& engraving = face.CreateChild("Engraving");
        engraving.SetLocalPosition({0, 0, -0.005f});
        engraving.Add<Renderer>(Renderer::Settings{.shape = MeshShape::Quad,
                                                   .size = {kTileBody.x - 0.3f, kTileBody.y - 0.3f, 0},
                                                   .material = Colored("Engraving")});
        engraving.Add<AssignTextureController>(AssignTextureController::Settings{.textureObject = engraving,
                                                                                 .textureObjectPath = {},
                                                                                 .textureImages = faces,
                                                                                 .loopAround = false});
        auto& baseColors =
            tile.Add<AssignColorController>(AssignColorController::Settings{.materialObject = {},
                                                                            .materialObjectPath = "Base",
                                                                            .colors = options.baseColors,
                                                                            .emissionColors = {}});
        auto& faceColors =
            tile.Add<AssignColorController>(AssignColorController::Settings{.materialObject = {},
                                                                            .materialObjectPath = "Face",
                                                                            .colors = options.faceColors,
                                                                            .emissionColors = {}});
        return tile.Add<MahjongPiece>(MahjongPiece::Settings{
            .faceColorControllers = {faceColors},
            .baseColorControllers = {baseColors},
            .faceEngraving = engraving,
            .baseEngraving = {},
            .tenThousandImageOffset = kTenThousandFaces,
            .chainImageOffset = kChainFaces,
            .coinImageOffset = kCoinFaces,
            .gradeImageOffset = kGradeFaces,
            .seasonImageOffset = kSeasonFaces,
            .flowerImageOffset = kFlowerFaces,
        });
    }
};

}  // namespace verdel::testing
