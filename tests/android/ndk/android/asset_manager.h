/* The few declarations of the NDK's <android/asset_manager.h> that the
   package's resource source uses, with the NDK's names and types, so the
   Android source compiles on the desktop against a stand-in asset manager
   (FolderAssetManager.cpp). Not the NDK header. */
#ifndef STROVELLE_TEST_NDK_ASSET_MANAGER_H
#define STROVELLE_TEST_NDK_ASSET_MANAGER_H

#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AAssetManager AAssetManager;
typedef struct AAssetDir AAssetDir;
typedef struct AAsset AAsset;

enum { AASSET_MODE_UNKNOWN = 0, AASSET_MODE_RANDOM = 1, AASSET_MODE_STREAMING = 2, AASSET_MODE_BUFFER = 3 };

AAssetDir* AAssetManager_openDir(AAssetManager* mgr, const char* dirName);
AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int mode);
const char* AAssetDir_getNextFileName(AAssetDir* assetDir);
void AAssetDir_close(AAssetDir* assetDir);
int AAsset_read(AAsset* asset, void* buf, size_t count);
off64_t AAsset_getLength64(AAsset* asset);
void AAsset_close(AAsset* asset);

#ifdef __cplusplus
}
#endif

#endif
