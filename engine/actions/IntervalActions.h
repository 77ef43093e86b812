#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Action.h"

namespace engine {

// Moves the node by a distance.
class MoveBy : public IntervalAction {
  public:
    MoveBy(double seconds, Vec2 delta) : IntervalAction(seconds), delta_(delta) {}
    static RefPtr<MoveBy> create(double seconds, Vec2 delta) {
        return make<MoveBy>(seconds, delta);
    }
    void start(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 delta_;
    Vec2 from_;
};

// Moves the node to a position; it ends exactly there.
class MoveTo : public MoveBy {
  public:
    MoveTo(double seconds, Vec2 to) : MoveBy(seconds, {}), to_(to) {}
    static RefPtr<MoveTo> create(double seconds, Vec2 to) { return make<MoveTo>(seconds, to); }
    void start(Node* target) override;
    void update(float t) override;

  private:
    Vec2 to_;
};

// Moves the node by a distance in a number of hops of the given height.
class JumpBy : public IntervalAction {
  public:
    JumpBy(double seconds, Vec2 delta, float height, int jumps)
        : IntervalAction(seconds), delta_(delta), height_(height), jumps_(jumps) {}
    static RefPtr<JumpBy> create(double seconds, Vec2 delta, float height, int jumps) {
        return make<JumpBy>(seconds, delta, height, jumps);
    }
    void start(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 from_;
};

// Jumps to a position; it ends exactly there.
class JumpTo : public JumpBy {
  public:
    JumpTo(double seconds, Vec2 to, float height, int jumps)
        : JumpBy(seconds, {}, height, jumps), to_(to) {}
    static RefPtr<JumpTo> create(double seconds, Vec2 to, float height, int jumps) {
        return make<JumpTo>(seconds, to, height, jumps);
    }
    void start(Node* target) override;
    void update(float t) override;

  private:
    Vec2 to_;
};

// The two control points and the end of a cubic Bezier path.
struct BezierPath {
    Vec2 control1;
    Vec2 control2;
    Vec2 end;
};

// Follows a cubic Bezier path given relative to the start.
class BezierBy : public IntervalAction {
  public:
    BezierBy(double seconds, BezierPath path) : IntervalAction(seconds), path_(path) {}
    static RefPtr<BezierBy> create(double seconds, BezierPath path) {
        return make<BezierBy>(seconds, path);
    }
    void start(Node* target) override;
    void update(float t) override;

  protected:
    BezierPath path_;
    Vec2 from_;
};

// Follows a cubic Bezier path given in the parent's coordinates; it ends
// exactly on the path's end.
class BezierTo : public BezierBy {
  public:
    BezierTo(double seconds, BezierPath path) : BezierBy(seconds, path), absolute_(path) {}
    static RefPtr<BezierTo> create(double seconds, BezierPath path) {
        return make<BezierTo>(seconds, path);
    }
    void start(Node* target) override;
    void update(float t) override;

  private:
    BezierPath absolute_;
};

// Scales the node to the given x and y scales.
class ScaleTo : public IntervalAction {
  public:
    ScaleTo(double seconds, float scale) : ScaleTo(seconds, scale, scale) {}
    ScaleTo(double seconds, float sx, float sy) : IntervalAction(seconds), endX_(sx), endY_(sy) {}
    static RefPtr<ScaleTo> create(double seconds, float scale) {
        return make<ScaleTo>(seconds, scale);
    }
    static RefPtr<ScaleTo> create(double seconds, float sx, float sy) {
        return make<ScaleTo>(seconds, sx, sy);
    }
    void start(Node* target) override;
    void update(float t) override;

  protected:
    float endX_, endY_;
    float fromX_ = 1, fromY_ = 1;
};

// Multiplies the node's scales by the given factors.
class ScaleBy : public ScaleTo {
  public:
    ScaleBy(double seconds, float factor) : ScaleBy(seconds, factor, factor) {}
    ScaleBy(double seconds, float fx, float fy)
        : ScaleTo(seconds, fx, fy), factorX_(fx), factorY_(fy) {}
    static RefPtr<ScaleBy> create(double seconds, float factor) {
        return make<ScaleBy>(seconds, factor);
    }
    static RefPtr<ScaleBy> create(double seconds, float fx, float fy) {
        return make<ScaleBy>(seconds, fx, fy);
    }
    void start(Node* target) override;

  private:
    float factorX_, factorY_;
};

// Turns the node by an angle in degrees, clockwise.
class RotateBy : public IntervalAction {
  public:
    RotateBy(double seconds, float degrees) : IntervalAction(seconds), angle_(degrees) {}
    static RefPtr<RotateBy> create(double seconds, float degrees) {
        return make<RotateBy>(seconds, degrees);
    }
    void start(Node* target) override;
    void update(float t) override;

  protected:
    float angle_;
    float from_ = 0;
};

// Turns the node to an angle the short way round; it ends exactly there.
class RotateTo : public RotateBy {
  public:
    RotateTo(double seconds, float degrees) : RotateBy(seconds, 0), to_(degrees) {}
    static RefPtr<RotateTo> create(double seconds, float degrees) {
        return make<RotateTo>(seconds, degrees);
    }
    void start(Node* target) override;
    void update(float t) override;

  private:
    float to_;
};

// Changes the node's opacity to a value.
class FadeTo : public IntervalAction {
  public:
    FadeTo(double seconds, uint8_t opacity) : IntervalAction(seconds), to_(opacity) {}
    static RefPtr<FadeTo> create(double seconds, uint8_t opacity) {
        return make<FadeTo>(seconds, opacity);
    }
    void start(Node* target) override;
    void update(float t) override;

  private:
    uint8_t to_;
    uint8_t from_ = 255;
};

// Fades to full opacity.
class FadeIn : public FadeTo {
  public:
    explicit FadeIn(double seconds) : FadeTo(seconds, 255) {}
    static RefPtr<FadeIn> create(double seconds) { return make<FadeIn>(seconds); }
};

// Fades to nothing.
class FadeOut : public FadeTo {
  public:
    explicit FadeOut(double seconds) : FadeTo(seconds, 0) {}
    static RefPtr<FadeOut> create(double seconds) { return make<FadeOut>(seconds); }
};

// Changes the node's colour to the given one.
class TintTo : public IntervalAction {
  public:
    TintTo(double seconds, Color3 to) : IntervalAction(seconds), to_(to) {}
    static RefPtr<TintTo> create(double seconds, Color3 to) { return make<TintTo>(seconds, to); }
    void start(Node* target) override;
    void update(float t) override;

  private:
    Color3 to_;
    Color3 from_;
};

// Changes the node's colour by the given amounts, each component kept to 0..255.
class TintBy : public IntervalAction {
  public:
    TintBy(double seconds, int dr, int dg, int db)
        : IntervalAction(seconds), dr_(dr), dg_(dg), db_(db) {}
    static RefPtr<TintBy> create(double seconds, int dr, int dg, int db) {
        return make<TintBy>(seconds, dr, dg, db);
    }
    void start(Node* target) override;
    void update(float t) override;

  private:
    int dr_, dg_, db_;
    Color3 from_;
};

// Waits.
class DelayTime : public IntervalAction {
  public:
    explicit DelayTime(double seconds) : IntervalAction(seconds) {}
    static RefPtr<DelayTime> create(double seconds) { return make<DelayTime>(seconds); }
    void update(float) override {}
};

}  // namespace engine
