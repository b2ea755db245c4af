// Editing the scene list: copy of the previous scene, clear, insert, delete, the one-scene paste
// buffer, the auto-add of the scene bar and the block copies of channel levels and scenes.
#pragma once

#include "show/ShowMemory.h"

namespace orvi {

// Scene `HdrCurScene` := the scene before it (nothing at scene 0).
void CopyPredScena(ShowImage& show);
// All 256 bytes of the current scene := 0.
void ClearScena(ShowImage& show);
// A copy of the current scene after it becomes current; later scenes move up one place and the
// old scene 255 is lost. Nothing at scene 255.
void InsertNewScena(ShowImage& show);
// The current scene is removed; later scenes move down, scene 255 and the spare byte become 0.
// The current scene steps back when it was the last; a one-scene show keeps one scene.
void DeleteScena(ShowImage& show);
void SaveToPaste(ShowData& data);
void LoadFromPaste(ShowData& data);
// The scene bar put one place past the last scene with auto-add on: that scene becomes a copy of
// the one before it and the show grows by it. True when the show grew.
bool AutoAddScene(ShowImage& show);

// Levels of channels first..last of scene `scene` copied to target..; the block is read whole
// before it is written, so an overlapping target gets the block as it was. False, writing
// nothing, when the last target would pass channel 255; last < first copies nothing.
bool ChannelBlockCopy(ShowImage& show, int scene, int first, int last, int target);
// The same in every scene 0..255.
bool ChannelBlockCopyAllScenes(ShowImage& show, int first, int last, int target);

// Scene numbers here count from 1, as the operator sees them.
enum class BlockRefusal { None, Channels, Scenes };
// Channels first..last of scenes sceneFirst..sceneLast onto channels target.. of the scenes from
// sceneTarget on.
BlockRefusal ChannelsInScenesCopy(ShowImage& show, int first, int last, int target, int sceneFirst,
                                  int sceneLast, int sceneTarget);
// Whole scenes sceneFirst..sceneLast onto the scenes from sceneTarget on (read before written);
// the show grows to the last scene written.
BlockRefusal SceneBlockCopy(ShowImage& show, int sceneFirst, int sceneLast, int sceneTarget);

}  // namespace orvi
