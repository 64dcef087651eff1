/*
 * Carries out the shell's per-frame steps by passing each to the engine system that does the work:
 * the graphics device, cameras, scene, navigation, particles, text and skinned meshes. The screen
 * manager supplies the size used for the frame's statistics, the camera window and the pointer
 * test. The input, camera, scene and navigation managers may be absent, and their steps then do
 * nothing.
 */
#include "Classes/ShellEngineServices.h"
#include "Classes/PublisherOverlayView.h"
#include "Classes/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhoneGameCenter.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include <algorithm>

void ShellEngineServices::BeginFrame()
{
    // The screen's size as the view has it this frame: a blit to no render texture, as an image
    // effect's last one is, covers the whole screen.
    GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    // The statistics are held by reference, so these writes reach the device's own record before
    // its frame begins.
    const ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    stats.screenWidth = screen.GetWidth();
    stats.screenHeight = screen.GetHeight();
    // The maximum makes an antialiasing value of 0 count as 1. At 960x640 that gives 614400 * 12 =
    // 7372800 bytes, and a value of 4 gives 614400 * 36 = 22118400.
    stats.screenBytes = stats.screenWidth * stats.screenHeight * (4 + 8 * std::max(stats.screenAntiAliasing, 1));
    GetGfxDevice().BeginFrame();
}

void ShellEngineServices::EndFrame() { GetGfxDevice().EndFrame(); }

void ShellEngineServices::PresentFrame()
{
    GetGfxDevice().PresentFrame();
    // Reset only after presenting, so the frame's figures can still be read between EndFrame and
    // this step.
    GetGfxDevice().ResetFrameStats();
}

bool ShellEngineServices::IsValidState() { return GetGfxDevice().IsValidState(); }

void ShellEngineServices::HandleInvalidState() { GetGfxDevice().HandleInvalidState(); }

// The device's cursor is always shown and never locked: only the pointer's place is state.
void ShellEngineServices::ResetCursor(bool) { GetScreenManagerIPhone().SetCursorInsideWindow(false); }

void ShellEngineServices::UpdatePointerInsideScreen()
{
    const InputManager* input = GetInputManagerPtr();
    // Without an input manager the last known pointer state stays.
    if (input == nullptr)
        return;
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    const InputManager::Point& mouse = input->GetMousePosition();
    // Both edges count as inside: on a screen 960 wide, x = 960 is inside and 960.5 is not.
    screen.SetCursorInsideWindow(mouse.x >= 0.0F && mouse.x <= float(screen.GetWidth()) && mouse.y >= 0.0F &&
                                 mouse.y <= float(screen.GetHeight()));
}

void ShellEngineServices::RenderCameras()
{
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return;
    const ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    const Rectf window(0, 0, float(screen.GetWidth()), float(screen.GetHeight()));
    // The window follows the screen's size, for instance after a turn, and is set only when it
    // differs.
    if (!(manager->GetWindowRect() == window))
        manager->SetWindowRect(window);
    // Offscreen cameras go first, so what they render is ready when the other cameras draw.
    manager->RenderOffscreenCameras();
    manager->RenderCameras();
}

void ShellEngineServices::SendBecameInvisible()
{
    if (Scene* scene = GetScenePtr())
        scene->EndFrameVisibility();
}

void ShellEngineServices::UpdateNavigationAgents(float deltaTime)
{
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->Update(deltaTime);
}

void ShellEngineServices::UpdateParticleSystems(float deltaTime) { ParticleSystem::UpdateFrame(deltaTime); }
void ShellEngineServices::UpdateParticleEmitters(float deltaTime)
{
    ParticleEmitter::UpdateAllLegacyParticles(deltaTime);
}

void ShellEngineServices::UpdateDirtyRenderers() { Renderer::UpdateAllRenderers(); }

void ShellEngineServices::FlushTextLayouts() { TextMeshGenerator2::FlushAll(); }

void ShellEngineServices::UpdateSkinnedMeshes() { SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true); }

void ShellEngineServices::DeliverGameCenterResults() { GameCenterPumpCallbacks(); }

bool ShellEngineServices::ShowWebPage(const std::string& url) { return ShowWebPageOverFrame(url); }

ShellEngineServices& GetShellEngineServices()
{
    // Built on the first call and shared by all later ones.
    static ShellEngineServices services;
    return services;
}
