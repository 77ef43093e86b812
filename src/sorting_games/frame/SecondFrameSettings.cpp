/*
 * Fills in the settings that a series of games has in common; the version changes only the voice
 * button's place, and a game can overwrite any field of the returned copy.
 */
#include "sorting_games/frame/SecondFrameSettings.h"

namespace tandorel {
namespace {

constexpr int kPickRaise = 50;

}  // namespace

FrameSettings secondFrameSettings(SecondFrameVersion version) {
    FrameSettings settings;
    settings.languages = kSecondFrameLanguages;
    settings.langIndex = kSecondFrameLanguageIndex;
    settings.instructionPlace = InstructionPlace::TopOfSafeArea;
    settings.pieceTagBase = 251;
    // The two shifts cancel out: a piece waiting at z 12 is dragged at 62 and goes back to 12.
    settings.pickZ = ZRule::shift(kPickRaise);
    settings.returnZ = ZRule::shift(-kPickRaise);
    settings.placedTagOffset = 0;
    settings.itemScaleEveryRound = true;
    settings.buttonLayout = ButtonLayout::HomeButtonBox;
    settings.voiceButton = version == SecondFrameVersion::ButtonsInARow
                               ? VoiceButtonPlace::LeftOfMusic
                               : VoiceButtonPlace::UnderMusic;
    settings.homeOrder = HomeOrder::ClickFirst;
    return settings;
}

}  // namespace tandorel
