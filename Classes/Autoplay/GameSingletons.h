#pragma once
// The order in which a process that plays the game headless (automatic play,
// benchmarks, test fixtures) makes the game's singletons fresh and lets them
// go, kept in one place: the game's own go before the engine's they use, and
// the settings store goes last but for the files it was read through.
class GameSingletons {
public:
    // The game's state singletons, so the next use reads the store anew.
    static void resetGameState();
    // Everything, after the director has gone: the sound manager and the game
    // data, the audio engine, the settings store (its last frame written out),
    // the file layer, and the view helper's caches.
    static void destroyAll();
};
