// Writes the sample asset folder "res": every picture, atlas, node file,
// item list, skeleton, particle definition, font and sound the app's scenes
// ask for, made here from drawn shapes, the colour emoji font, a bold sans
// font, a speech synthesiser and a few lines of sound synthesis. The output
// is the same on every run. Usage: make_sample_res OUTPUT_FOLDER
#include <filesystem>
#include <iostream>
#include <thread>

#include "Writers.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sample_res OUTPUT_FOLDER\n";
        return 2;
    }
    namespace fs = std::filesystem;
    // The folder holds "res"; its "res" is written anew.
    fs::path folder(argv[1]);
    std::error_code error;
    fs::remove_all(folder / "res", error);
    sample::Output out(folder);

    // The voices take as long as all the pictures: they are made alongside.
    std::thread sounds([&out] { sample::writeSounds(out); });
    sample::writeShell(out);
    sample::writeGames(out);
    sample::writeSecondSeries(out);
    sample::writeLearning(out);
    sample::writeTests(out);
    sample::writeEffects(out);
    sample::writeFonts(out);
    sounds.join();

    if (out.failed())
        return 1;
    out.text("res/.sample",
             "A sample asset folder written by the build; --res names a real one.\n");
    return out.failed() ? 1 : 0;
}
