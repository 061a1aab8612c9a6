#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Vec2.h"
#include "view/levelElements/settings/AdapterLevelElement.h"

class LevelElementRopeConnect;
class RopePeace;

namespace platform::display {
class DisplayObject;
}  // namespace platform::display

namespace platform::physics {
class Body;
class Joint;
}  // namespace platform::physics

// The behaviour of a rope (LevelElementRope): it builds the rope's segments and joints when the rope gets
// its body, lets go of what it holds when a swipe cuts it or a held element disappears, and draws it.
//
// Building (initSettings): the rope's own picture and body go; heightStart / 20 segments (6 by 6 sensor
// squares, 20 apart along the rope's downward axis, the first 20 from its position) are joined by links of
// their length plus 2; each end then looks within 30 units for an element whose definition lets a rope
// hold it and pins itself to it (its centre, or its top or bottom with an angle lock when the element's
// name holds "top" or "bot", or where the end lies for "double"). A rope too short for one segment is
// finished at once: no bodies, no drawing, nothing to cut.
//
// Cutting (update with a segment body, after a swipe released that body's joints): the cut sound plays,
// the end clips go and the segment list ends at the cut. On the next tick the rope drops all its links
// and its ends' pins to the elements it holds (the far end's only when it is not "double"); only joints
// between the rope and those elements are touched. A held element that dies disconnects the rope the
// same way, without the sound.
//
// Drag: a rope tied to a hook damps the motion of its segments and of what it holds while it holds, so that
// a load hung aside comes to rest; letting go takes the drag off again (HELD_VELOCITY_KEPT).
//
// Drawing: a Catmull-Rom curve through every third segment is laid with 4 by 4 pieces (runs of 15 light
// and dark), with a chain-link clip at each end; the start clip sits on the hook the rope is pinned to. On a
// tick on which one of those segments moved to another whole unit the spans it frames are laid again and
// the pieces whose point or the point they look at moved are placed; a rope at rest costs only the reading
// of its control segments; a piece is turned along the direction to the point it looks at, its angle worked
// out only if something reads it. Once disconnected the pieces stop and fade alike by 0.2 a tick; they go
// together when that reaches 0, and the adapter then finishes: it leaves the bus and its loose segments leave
// the space.
//
// Lifetime: everything held is held by the adapter (segments, pieces, clips) or weakly (held elements,
// the hook); a step that finishes the adapter returns at once.
class AdapterLevelElementRope : public AdapterLevelElement {
  public:
    using BodyPtr = std::shared_ptr<platform::physics::Body>;
    using JointPtr = std::shared_ptr<platform::physics::Joint>;
    using Point = platform::physics::Vec2;

    static constexpr const char* CONNECT_TYPE_DEFAULT = "connect_type_default";
    static constexpr const char* CONNECT_TYPE_TOP = "connect_type_top";
    static constexpr const char* CONNECT_TYPE_BOT = "connect_type_bot";
    static constexpr const char* CONNECT_TYPE_DOUBLE = "connect_type_double";
    static constexpr double DIST_HEIGHT = 20;
    static constexpr double BOX_BODY_SIZE = 6;
    static constexpr double LINK_SLACK = 2;
    // The shape family of every rope segment (platform::physics::Filter::family).
    static constexpr std::uint32_t SEGMENT_FAMILY = 1;
    // The share of their drift that the rope's links and end pins, and its end locks, leave after a second.
    // The engine's stiff default pushes each substep's correction into the light segments' velocities, and
    // under a heavy load that keeps the taut chain trembling for ever; with this soft correction a hanging
    // rope comes to rest and still holds (a joint never gives way faster than it is pulled). A gap between
    // a rope's end and what it holds, as laid out, closes over the first seconds instead of at once.
    static constexpr double JOINT_ERROR_KEPT = 0.5;
    static constexpr double LOCK_ERROR_KEPT = 0.9;
    // Air drag on a rope tied to something that stands still (a hook), while it holds: the share of their
    // velocity and spin that its segments and the loose bodies it holds keep after a second. Without it a
    // load hung aside swings as a pendulum until it is cut; with it the swing dies away within about 20
    // seconds. A rope under a balloon gets none (its balloon would rise slower), and a load the rope lets
    // go of falls and flies without it.
    static constexpr double HELD_VELOCITY_KEPT = 0.6;
    static constexpr double END_SEARCH_RADIUS = 30;
    static constexpr const char* CUT_SOUND = "AssetSound06";
    static constexpr std::uint32_t LIGHT_COLOUR = 0xEAA26D;
    static constexpr std::uint32_t DARK_COLOUR = 0x9E5A00;
    static constexpr int COLOUR_RUN = 15;
    static constexpr float PIECE_SIZE = 4;
    static constexpr double FADE_STEP = 0.2;

    explicit AdapterLevelElementRope(const std::shared_ptr<LevelElement>& levelElement);

    void initSettings() override;
    // A swipe released this body's joints: a segment of the rope is cut there.
    void update(const NotificationBody& data = {}) override;
    // The rope's segments leave the space; the adapter leaves the bus.
    void destroy(bool removeFromStage = false) override;

    // The segment mass of a rope kind ("default" 0.75, "light" 0.05, "heavy" 2), NaN for any other kind.
    static double segmentMass(const std::string& ropeType);
    // The kind named by an instance name: its second part between "_", or "default".
    static std::string ropeTypeOf(const std::string& instanceName);
    // The indices of the segments that feed the curve: 0, 3, 6, ... and the last.
    static std::vector<std::size_t> controlIndices(std::size_t segments);

    // --- state, for the drawing and for tests ---
    int numSegments() const { return numSegments_; }
    const std::string& ropeType() const { return ropeType_; }
    double peaceMass() const { return peaceMass_; }
    const std::vector<BodyPtr>& arrRoreSegments() const { return arrRoreSegments_; }
    std::vector<std::shared_ptr<LevelElement>> arrConnectedElems() const;
    const std::string& connectType() const { return connectType_; }
    bool isFirstStatic() const { return isFirstStatic_; }
    const BodyPtr& firstConBody() const { return firstConBody_; }
    std::shared_ptr<LevelElement> staticLe() const { return staticLe_.lock(); }
    const BodyPtr& lastConBody() const { return lastConBody_; }
    bool isBalloon() const { return isBalloon_; }
    bool disconnected() const { return disconnected_; }
    const std::vector<Point>& arrPoints() const { return arrPoints_; }
    const std::vector<std::shared_ptr<RopePeace>>& arrRopeQuades() const { return arrRopeQuades_; }
    const std::shared_ptr<LevelElementRopeConnect>& ropeCoonectStart() const { return ropeCoonectStart_; }
    const std::shared_ptr<LevelElementRopeConnect>& ropeCoonectEnd() const { return ropeCoonectEnd_; }

  protected:
    void tickTimer(double step) override;

  private:
    struct EndLink {
        BodyPtr segment;
        std::weak_ptr<LevelElement> held;
        std::weak_ptr<platform::physics::Body> body;  // the held element's body the segment is pinned to
    };

    // --- physics ---
    void createSegments(const std::shared_ptr<LevelElement>& rope);
    void createMultiConnection(const std::shared_ptr<LevelElement>& rope);
    void findAndConnectBody(const BodyPtr& segment, bool isStart);
    void connect(const std::shared_ptr<LevelElement>& held, const BodyPtr& body, const BodyPtr& segment);
    void addJoint(const JointPtr& joint);
    void checkDisconnected();
    // The drag of a rope tied to a standing body, on its segments and what it holds; taken off again once
    // the rope lets go, except where another rope still holds the body.
    void addDrag();
    void removeDrag();
    void isLostConnectedLe();
    // Switches off and takes out the joints of `list` that join the held element to one of `segments`.
    static void releaseJointsTo(std::vector<JointPtr>& list, const std::vector<BodyPtr>& segments);

    // --- drawing ---
    // The control points as the segments lie now, into controls_.
    void getBodysPoints();
    // Lays arrPoints_ through controls_; a span whose four control points are those it was last laid from
    // keeps its points, the others are worked out again. The curve it replaces is left in spareCurve_.
    void layCurve();
    void createBezierQuades();
    // False once the fade has finished the adapter.
    bool updateRopeQuades();
    bool removeByAlphaQuades();
    void setConnectors();
    void removeConnectors();
    std::shared_ptr<RopePeace> makePiece(std::uint32_t colour) const;
    // The container the pieces lie in (the first one's), or null.
    platform::display::DisplayObject* fieldOfPieces() const;
    // Places and turns the pieces along arrPoints_. The first `onOld` pieces lie along `old` already (the
    // curve they were last placed on); of those, a piece whose point and the point it looks at are as
    // they were is left alone.
    void turnPieces(const std::vector<Point>& old, std::size_t onOld);

    bool built_ = false;
    int numSegments_ = 0;
    std::string ropeType_ = "default";
    double peaceMass_;
    std::vector<BodyPtr> arrRoreSegments_;
    std::vector<std::weak_ptr<LevelElement>> arrConnectedElems_;
    std::vector<EndLink> endLinks_;  // the segments that got connected, with what they hold (connectedLe)
    std::string connectType_ = CONNECT_TYPE_DEFAULT;
    bool isFirstStatic_ = false;
    BodyPtr firstConBody_;
    std::weak_ptr<LevelElement> staticLe_;
    BodyPtr lastConBody_;
    bool isBalloon_ = false;
    bool disconnected_ = false;
    bool dragged_ = false;

    std::vector<Point> arrPoints_;
    // Where each span's points begin in arrPoints_, and where its end point is (one more entry than spans).
    std::vector<std::size_t> spanStarts_;
    // The control points arrPoints_ was laid from; the control points as read on this tick.
    std::vector<Point> curveControls_;
    std::vector<Point> controls_;
    // The curve before the last laying, and its span starts: storage kept from tick to tick.
    std::vector<Point> spareCurve_;
    std::vector<std::size_t> spareStarts_;
    // The first piece was pulled off the curve onto the hook: the next update puts it back.
    bool firstOffCurve_ = false;
    // The end clip's place among the play field's children when it was last put above the last piece.
    int endClipIndex_ = -1;
    // The opacity of every piece while the rope fades.
    double fadeOpacity_ = 1;
    std::vector<std::shared_ptr<RopePeace>> arrRopeQuades_;
    std::shared_ptr<LevelElementRopeConnect> ropeCoonectStart_;
    std::shared_ptr<LevelElementRopeConnect> ropeCoonectEnd_;
};
