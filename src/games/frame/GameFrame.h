#pragma once

#include <optional>
#include <string>

#include "engine/input/Listeners.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Button.h"
#include "engine/scene/Node.h"
#include "games/frame/FrameSettings.h"

namespace tandorel {

// The frame every game scene carries: background, home, music and voice
// buttons, the start of a round with its voice, instruction line and touch
// gate, the drag of pieces judged right or wrong (or the taps of a game that
// judges its own), sparkles, the win celebration with the end dialog, the
// choice of the next game and the back key. A game layer owns one, configured with its settings,
// and keeps only its round; the frame builds its nodes and listeners on that layer, which outlives
// it.
class GameFrame {
  public:
    // Times of the end of a game, from the call of gameover.
    static constexpr double kCelebrationDelay = 0.3;
    static constexpr double kEndDialogAfterCelebration = 2.5;
    static constexpr int kFireworkCount = 30;
    static constexpr double kFireworkInterval = 0.1;
    // From a right drop to its sound.
    static constexpr double kRightSoundDelay = 0.1;
    static constexpr float kFadeSeconds = 0.5f;

    // Fixed tags and layer orders of the frame's own nodes.
    static constexpr int kBackgroundTag = 10;
    static constexpr int kBackgroundZ = 0;
    static constexpr int kHomeButtonZ = 10;
    static constexpr int kSoundButtonZ = 100;
    static constexpr int kInstructionZ = 100;
    static constexpr int kSparkleZ = 119;
    static constexpr int kRoundSparkleZ = 100;  // in gameNode
    static constexpr int kFireworkZ = 119;
    // The round's mascot in `gameNode`, and where the celebration sends it.
    static constexpr int kMascotTag = 100;
    static constexpr engine::Vec2 kMascotExitOfScreen{1.25f, 0.75f};
    static constexpr double kMascotExitSeconds = 2.5;
    static constexpr double kShrinkAwaySeconds = 1.0;

    GameFrame(engine::Layer& layer, FrameSettings settings);
    GameFrame(const GameFrame&) = delete;
    GameFrame& operator=(const GameFrame&) = delete;

    // The frame's three buttons on the layer.
    struct Buttons {
        engine::Button* home;
        engine::Button* music;
        engine::Button* voice;
    };

    // Everything of the game's initialisation before its first round: reads
    // the screen, asks for an interstitial, reads the difficulty, adds the
    // background, the three buttons and `gameNode`.
    void buildFrame();
    // Listens to touches (the drag of pieces, or the game's taps) and to the
    // back key.
    void attachListeners();

    // The steps of buildFrame and attachListeners, for the games that set
    // their frame up their own way.
    // Reads the visible size and the safe area.
    void readScreen();
    // Marks the game as one that shows an interstitial at its end and asks
    // the host to load one.
    void requestInterstitial();
    // The background picture fitted as the settings say, or their gradient,
    // at the back.
    void buildBackground();
    // The home, music and voice buttons with their handlers, placed as the
    // settings say; the music and voice buttons show the stored switches.
    Buttons buildButtons();
    // An empty `gameNode` at the settings' z.
    void addGameNode();
    // Listens to the back key.
    void attachKeyListener();

    // The start of a round, before the game builds it: speaks the round
    // voice, closes the touch gate and empties `gameNode`.
    void beginRound();
    // The end of a round's building: the instruction line at the given
    // height, fresh counts, and the gate opening after the start delay.
    void finishRound(float instructionY);
    // The same for an instruction line the settings place themselves
    // (InstructionPlace::TopOfSafeArea).
    void finishRound();

    // Counts a right drop: the sparkle at the point, the right sound shortly
    // after (run by the piece) and, for the round's last piece, gameover.
    void countRightDrop(engine::Node& piece, engine::Vec2 sparklePoint);
    // What a game speaks after a right drop in place of the bare right sound:
    // the name of what was placed, `delay` seconds after the drop (an effect,
    // so the voice switch does not silence it), then the right sound
    // `rightSoundAfter` seconds later, or none.
    struct SpokenName {
        std::string sound;
        double delay;
        std::optional<double> rightSoundAfter;
    };
    // Counts a right drop as above, the piece speaking the name instead.
    void countRightDrop(engine::Node& piece, engine::Vec2 sparklePoint, const SpokenName& name);
    // The sparkle of a right drop at a point: a random type, mode 1.
    void showRightSparkle(engine::Vec2 point);
    // The right sound, shortly after, run by `gameNode` (so that it sounds
    // even when the game moves the piece to another parent).
    void playRightSoundSoon();
    // Shows the interstitial, then celebrates and opens the end dialog.
    void gameover();
    // A sparkle with its sound at a point of the layer (mode 1) or of
    // `gameNode` (any other mode, by type).
    void showEffectAtPoint(engine::Vec2 point, int type, int mode);
    // The sparkle of the particle file at a point of `gameNode`, with its
    // picture and sound by type.
    void showEffectAtPoint(engine::Vec2 point, int type);
    // Speaks an instruction (through the voice switch) `delay` seconds from now.
    void speakAfter(double delay, std::string voice);

    // The frame's buttons and keys.
    void goHome();
    void toggleMusic(engine::Button& button);
    void toggleVoice(engine::Button& button);
    void backToMenu();
    void replayGame();
    void playNextGame();
    void backKey();
    // Leaves for the menu that home leads to, without a click, as soon as
    // the scene is shown: for a game that finds it has nothing to show.
    void leaveForMenu();

    // The steps of the frame's timed sequences.
    void enableTouch();
    void celebrateWin();
    void spawnFirework();
    void showEndDialog();
    void playRightSound();
    // The wrong-answer sound of the frame's language.
    void playWrongSound();

    // The round's piece of the given index, or target of the given number,
    // in `gameNode`; none when it is not there.
    engine::Node* piece(int index) const;
    engine::Node* target(int number) const;

    engine::Size getVisibleSize() const { return visibleSize; }
    engine::Rect getSafeArea() const { return safeArea; }
    engine::Node& getGameNode() const { return *gameNode; }
    bool isEasyRound() const { return isEasy; }
    // The number of pieces a round of this difficulty has.
    int roundPieceCount() const;
    // Negative until a round has fixed it.
    float getItemScale() const { return itemScale; }
    void setItemScale(float scale) { itemScale = scale; }
    int getPlacedCount() const { return placedCount; }
    // While a drop is judged: where the dragged piece lay when the touch
    // began, in `gameNode`'s space.
    engine::Vec2 getPickUpPosition() const { return pickUpPosition; }
    // True from creation until a game of several rounds clears it.
    bool isFirstRound() const { return firstRound; }
    void setFirstRound(bool first) { firstRound = first; }
    const FrameSettings& getSettings() const { return settings; }

    // The round's state as a tap game judges it: beginRound closes the touch
    // gate (closed while a round is being built), finishRound clears the
    // selection (-1) and the count.
    bool isTouchable() const { return touchable; }
    void setTouchable(bool open) { touchable = open; }
    int getSelectedIndex() const { return selectedIndex; }
    void setSelectedIndex(int index) { selectedIndex = index; }
    void setPlacedCount(int count) { placedCount = count; }

  private:
    void showInstruction(float y);
    void placeButtons(Buttons buttons);
    engine::Button* addMusicButton();
    engine::Button* addVoiceButton();
    void playClick();
    bool inTestMode() const;
    void leaveToTestMenu();
    Buttons buildOwnButtons(const OwnButtonLayout& own);
    void clearBoardForCelebration();
    void hearDrags(engine::TouchListener& listener);
    void hearTaps(engine::TouchListener& listener);
    void passTap(const std::function<void(engine::Touch&)>& handler, engine::Touch& touch);
    bool touchBegan(engine::Touch& touch);
    void touchMoved(engine::Touch& touch);
    void touchEnded(engine::Touch& touch);
    void wrongDrop(engine::Node* piece);
    const LanguageRow& language() const;

    engine::Layer* layer;
    FrameSettings settings;

    bool showAds = false;
    engine::Size visibleSize;
    engine::Rect safeArea;
    engine::Node* gameNode = nullptr;
    bool touchable = false;
    bool isEasy = false;
    int selectedIndex = -1;
    float itemScale = -1;
    int placedCount = 0;
    bool firstRound = true;
    engine::Vec2 pickUpPosition;
};

}  // namespace tandorel
