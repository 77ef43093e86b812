#pragma once

// The writers of the sample folder, one per kind of content.

#include "Output.h"

namespace sample {

// The splash, the menus, the settings page, the dialogs and the frame's buttons.
void writeShell(Output& out);
// The pictures and atlases of the first series of games.
void writeGames(Output& out);
// The pictures of the second series of games.
void writeSecondSeries(Output& out);
// The topic atlases, the item lists and node files, the letters and the glyphs.
void writeLearning(Output& out);
// The atlases of the tests and the card game.
void writeTests(Output& out);
// The sparkles, particle definitions and skeletons.
void writeEffects(Output& out);
// The fonts the labels name.
void writeFonts(Output& out);
// Every voice and sound effect, and the music.
void writeSounds(Output& out);

}  // namespace sample
