# Every source of the layers, named once. The desktop build and the
# Android build (android/native/CMakeLists.txt through the root project with
# STROVELLE_PLATFORM=android) both take their lists from here, so the phone
# library cannot drift from the one tested on the desktop. Add a new file
# here; nothing is globbed.
get_filename_component(STROVELLE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# The engine on every platform.
set(STROVELLE_ENGINE_SOURCES
  ${STROVELLE_ROOT}/engine/actions/Action.cpp
  ${STROVELLE_ROOT}/engine/actions/ActionCamera.cpp
  ${STROVELLE_ROOT}/engine/actions/ActionManager.cpp
  ${STROVELLE_ROOT}/engine/actions/Animate.cpp
  ${STROVELLE_ROOT}/engine/actions/Animation.cpp
  ${STROVELLE_ROOT}/engine/actions/AnimationCache.cpp
  ${STROVELLE_ROOT}/engine/actions/Bezier.cpp
  ${STROVELLE_ROOT}/engine/actions/CallFunc.cpp
  ${STROVELLE_ROOT}/engine/actions/DelayTime.cpp
  ${STROVELLE_ROOT}/engine/actions/Fade.cpp
  ${STROVELLE_ROOT}/engine/actions/Jump.cpp
  ${STROVELLE_ROOT}/engine/actions/Move.cpp
  ${STROVELLE_ROOT}/engine/actions/Place.cpp
  ${STROVELLE_ROOT}/engine/actions/RemoveSelf.cpp
  ${STROVELLE_ROOT}/engine/actions/Repeat.cpp
  ${STROVELLE_ROOT}/engine/actions/Rotate.cpp
  ${STROVELLE_ROOT}/engine/actions/Scale.cpp
  ${STROVELLE_ROOT}/engine/actions/Sequence.cpp
  ${STROVELLE_ROOT}/engine/actions/Spawn.cpp
  ${STROVELLE_ROOT}/engine/actions/Tint.cpp
  ${STROVELLE_ROOT}/engine/actions/Visibility.cpp
  ${STROVELLE_ROOT}/engine/audio/AudioEngine.cpp
  ${STROVELLE_ROOT}/engine/audio/MasterLimiter.cpp
  ${STROVELLE_ROOT}/engine/audio/NullAudioBackend.cpp
  ${STROVELLE_ROOT}/engine/base/HeapRelease.cpp
  ${STROVELLE_ROOT}/engine/base/Log.cpp
  ${STROVELLE_ROOT}/engine/base/NumberText.cpp
  ${STROVELLE_ROOT}/engine/base/Ref.cpp
  ${STROVELLE_ROOT}/engine/base/ThreadPriority.cpp
  ${STROVELLE_ROOT}/engine/base/Utf8.cpp
  ${STROVELLE_ROOT}/engine/base/Value.cpp
  ${STROVELLE_ROOT}/engine/core/Director.cpp
  ${STROVELLE_ROOT}/engine/core/Layer.cpp
  ${STROVELLE_ROOT}/engine/core/LayerColor.cpp
  ${STROVELLE_ROOT}/engine/core/Node.cpp
  ${STROVELLE_ROOT}/engine/core/Scene.cpp
  ${STROVELLE_ROOT}/engine/core/Scheduler.cpp
  ${STROVELLE_ROOT}/engine/core/TransitionScene.cpp
  ${STROVELLE_ROOT}/engine/events/EventDispatcher.cpp
  ${STROVELLE_ROOT}/engine/events/EventListeners.cpp
  ${STROVELLE_ROOT}/engine/events/Touch.cpp
  ${STROVELLE_ROOT}/engine/io/FileUtils.cpp
  ${STROVELLE_ROOT}/engine/io/FolderResourceSource.cpp
  ${STROVELLE_ROOT}/engine/io/PlistReader.cpp
  ${STROVELLE_ROOT}/engine/io/PrivateFolder.cpp
  ${STROVELLE_ROOT}/engine/io/ResourceSource.cpp
  ${STROVELLE_ROOT}/engine/io/StoreCopy.cpp
  ${STROVELLE_ROOT}/engine/io/StoreLock.cpp
  ${STROVELLE_ROOT}/engine/io/StoreSideFiles.cpp
  ${STROVELLE_ROOT}/engine/io/UserDefault.cpp
  ${STROVELLE_ROOT}/engine/platform/Application.cpp
  ${STROVELLE_ROOT}/engine/platform/GLView.cpp
  ${STROVELLE_ROOT}/engine/platform/HostSurface.cpp
  ${STROVELLE_ROOT}/engine/platform/MessageBox.cpp
  ${STROVELLE_ROOT}/engine/platform/ModalMessageBox.cpp
  ${STROVELLE_ROOT}/engine/platform/RandomSource.cpp
  ${STROVELLE_ROOT}/engine/platform/TargetPlatform.cpp
  ${STROVELLE_ROOT}/engine/platform/WallClock.cpp
  ${STROVELLE_ROOT}/engine/render/Etc1Choice.cpp
  ${STROVELLE_ROOT}/engine/render/GLRenderBackend.cpp
  ${STROVELLE_ROOT}/engine/render/NullRenderBackend.cpp
  ${STROVELLE_ROOT}/engine/render/Renderer.cpp
  ${STROVELLE_ROOT}/engine/render/ScreenCapture.cpp
  ${STROVELLE_ROOT}/engine/render/ShaderProgram.cpp
  ${STROVELLE_ROOT}/engine/render/TextureStoragePool.cpp
  ${STROVELLE_ROOT}/engine/sprites/Etc1File.cpp
  ${STROVELLE_ROOT}/engine/sprites/Image.cpp
  ${STROVELLE_ROOT}/engine/sprites/ImagePrefetch.cpp
  ${STROVELLE_ROOT}/engine/sprites/LoadedPicture.cpp
  ${STROVELLE_ROOT}/engine/sprites/Sprite.cpp
  ${STROVELLE_ROOT}/engine/sprites/SpriteFrame.cpp
  ${STROVELLE_ROOT}/engine/sprites/SpriteFrameCache.cpp
  ${STROVELLE_ROOT}/engine/sprites/Texture2D.cpp
  ${STROVELLE_ROOT}/engine/sprites/Texture2DRemake.cpp
  ${STROVELLE_ROOT}/engine/sprites/TextureCache.cpp
  ${STROVELLE_ROOT}/engine/ui/BMFontConfiguration.cpp
  ${STROVELLE_ROOT}/engine/ui/Label.cpp
  ${STROVELLE_ROOT}/engine/ui/Menu.cpp
  ${STROVELLE_ROOT}/engine/ui/MenuItem.cpp
  ${STROVELLE_ROOT}/engine/ui/MenuItemSprite.cpp
  ${STROVELLE_ROOT}/engine/ui/MenuItemToggle.cpp
  ${STROVELLE_ROOT}/engine/ui/ParticleSystem.cpp
  ${STROVELLE_ROOT}/engine/ui/ProgressTimer.cpp
)

# The engine's desktop side: SDL's audio and TrueType, libzip archives, the
# hidden GL window of tests and headless runs.
set(STROVELLE_ENGINE_DESKTOP_SOURCES
  ${STROVELLE_ROOT}/engine/audio/SdlMixerAudioBackend.cpp
  ${STROVELLE_ROOT}/engine/io/ResourceSourceOpen.cpp
  ${STROVELLE_ROOT}/engine/io/ResourceStream.cpp
  ${STROVELLE_ROOT}/engine/io/ZipResourceSource.cpp
  ${STROVELLE_ROOT}/engine/render/GLContext.cpp
  ${STROVELLE_ROOT}/engine/ui/TrueTypeTextSdl.cpp
)

# The phone's side: logcat, the package's assets, sound through the host
# over JNI, TrueType text with stb (no SDL on the phone).
set(STROVELLE_ENGINE_ANDROID_SOURCES
  ${STROVELLE_ROOT}/android/native/AndroidLogOutput.cpp
  ${STROVELLE_ROOT}/android/native/AssetManagerJni.cpp
  ${STROVELLE_ROOT}/android/native/AssetManagerResourceSource.cpp
  ${STROVELLE_ROOT}/android/native/FolderResourceSourceOpen.cpp
  ${STROVELLE_ROOT}/android/native/JniAudioBackend.cpp
  ${STROVELLE_ROOT}/engine/ui/TrueTypeTextStb.cpp
)

# The headless harness: a tool of the tests, benchmarks and runner.
set(STROVELLE_HARNESS_SOURCES
  ${STROVELLE_ROOT}/engine/testing/Harness.cpp
)

# The game.
set(STROVELLE_GAME_SOURCES
  ${STROVELLE_ROOT}/Classes/AppDelegate.cpp
  ${STROVELLE_ROOT}/Classes/BallPark.cpp
  ${STROVELLE_ROOT}/Classes/BallSprite.cpp
  ${STROVELLE_ROOT}/Classes/BallTrack.cpp
  ${STROVELLE_ROOT}/Classes/CalibrationLayer.cpp
  ${STROVELLE_ROOT}/Classes/DialogStyle.cpp
  ${STROVELLE_ROOT}/Classes/ClearLayer.cpp
  ${STROVELLE_ROOT}/Classes/DataHelper.cpp
  ${STROVELLE_ROOT}/Classes/EnemySprite.cpp
  ${STROVELLE_ROOT}/Classes/GameLayer.cpp
  ${STROVELLE_ROOT}/Classes/GameLayerSwing.cpp
  ${STROVELLE_ROOT}/Classes/GameScene.cpp
  ${STROVELLE_ROOT}/Classes/GameSprite.cpp
  ${STROVELLE_ROOT}/Classes/HelpLayer.cpp
  ${STROVELLE_ROOT}/Classes/HitZones.cpp
  ${STROVELLE_ROOT}/Classes/InputLayer.cpp
  ${STROVELLE_ROOT}/Classes/LatencyOffset.cpp
  ${STROVELLE_ROOT}/Classes/LevelModel.cpp
  ${STROVELLE_ROOT}/Classes/MatchCamera.cpp
  ${STROVELLE_ROOT}/Classes/ModalLayer.cpp
  ${STROVELLE_ROOT}/Classes/OutfieldSprite.cpp
  ${STROVELLE_ROOT}/Classes/PauseLayer.cpp
  ${STROVELLE_ROOT}/Classes/PitchPath.cpp
  ${STROVELLE_ROOT}/Classes/PlayRecords.cpp
  ${STROVELLE_ROOT}/Classes/PlayerSprite.cpp
  ${STROVELLE_ROOT}/Classes/PrivateUserDefault.cpp
  ${STROVELLE_ROOT}/Classes/RecordBoard.cpp
  ${STROVELLE_ROOT}/Classes/ResultPopup.cpp
  ${STROVELLE_ROOT}/Classes/Screens.cpp
  ${STROVELLE_ROOT}/Classes/SelectItemLayer.cpp
  ${STROVELLE_ROOT}/Classes/SelectLayer.cpp
  ${STROVELLE_ROOT}/Classes/SelectTutLayer.cpp
  ${STROVELLE_ROOT}/Classes/SoundManager.cpp
  ${STROVELLE_ROOT}/Classes/StageModel.cpp
  ${STROVELLE_ROOT}/Classes/SwingJudge.cpp
  ${STROVELLE_ROOT}/Classes/TitleLayer.cpp
  ${STROVELLE_ROOT}/Classes/Utils/AnimateCreator.cpp
  ${STROVELLE_ROOT}/Classes/Utils/CommonFunction.cpp
  ${STROVELLE_ROOT}/Classes/Utils/Encryption.cpp
  ${STROVELLE_ROOT}/Classes/Utils/GameViewHelper.cpp
  ${STROVELLE_ROOT}/Classes/Utils/MenuItemSpriteFrame.cpp
  ${STROVELLE_ROOT}/Classes/Utils/RewardVideo.cpp
  ${STROVELLE_ROOT}/Classes/Utils/ShaderFunction.cpp
  ${STROVELLE_ROOT}/Classes/Utils/TimerHelper.cpp
  ${STROVELLE_ROOT}/Classes/Utils/VisibleRect.cpp
)

# Automatic play and its balance report: never in a shipped library.
set(STROVELLE_AUTOPLAY_SOURCES
  ${STROVELLE_ROOT}/Classes/Autoplay/AutoplayRunner.cpp
  ${STROVELLE_ROOT}/Classes/Autoplay/BalanceReport.cpp
  ${STROVELLE_ROOT}/Classes/Autoplay/EventLog.cpp
  ${STROVELLE_ROOT}/Classes/Autoplay/GameSingletons.cpp
  ${STROVELLE_ROOT}/Classes/Autoplay/HeadlessGame.cpp
  ${STROVELLE_ROOT}/Classes/Autoplay/MatchBot.cpp
  ${STROVELLE_ROOT}/Classes/Autoplay/PersonModel.cpp
  ${STROVELLE_ROOT}/Classes/Autoplay/PlayerModel.cpp
  ${STROVELLE_ROOT}/Classes/Autoplay/ScreenBot.cpp
  ${STROVELLE_ROOT}/Classes/Autoplay/ScreenPlayer.cpp
)

# The native bridge to the host.
set(STROVELLE_BRIDGE_SOURCES
  ${STROVELLE_ROOT}/bridge/AppEntry.cpp
  ${STROVELLE_ROOT}/bridge/HostCallHold.cpp
  ${STROVELLE_ROOT}/bridge/HostCallbacks.cpp
  ${STROVELLE_ROOT}/bridge/HostEntry.cpp
  ${STROVELLE_ROOT}/bridge/HostEventPoster.cpp
  ${STROVELLE_ROOT}/bridge/JniHelper.cpp
  ${STROVELLE_ROOT}/bridge/NativeInterface.cpp
  ${STROVELLE_ROOT}/bridge/RendererJni.cpp
  ${STROVELLE_ROOT}/bridge/TextCodec.cpp
)

# The in-process JVM start-up of the desktop runner and the tests.
set(STROVELLE_BRIDGE_DESKTOP_SOURCES
  ${STROVELLE_ROOT}/bridge/DesktopJvm.cpp
  ${STROVELLE_ROOT}/bridge/DesktopJvmStart.cpp
  ${STROVELLE_ROOT}/bridge/HostCallGate.cpp
)
