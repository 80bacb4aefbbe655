#pragma once

#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace engine {

class Canvas;
class GameObject;
class Font;
class GlyphAtlas;
class Graphic;
class Renderer;
class Selectable;
class WorldText;
struct UiFrame;

// Runs the UI once per frame: pointer routing in the frame-update phase (the loop calls
// ProcessInput before any behaviour's Update) and drawing in the render hook.
//
// Routing: the pointer (mouse button 0, which the first finger drives) is hit-tested against the
// raycast graphics of the active canvases from the front-most backwards; the control it goes to
// is the nearest enabled Selectable on the hit object or above it. A press reports that control
// to the EventSystem (the selection rules live there) and, when it is interactable, presses it;
// moves while held drag it; the release clicks it when the pointer is still over it. Every
// finger's and the mouse's pointer-over-UI flag is set from the same hit test.
//
// Drawing: every root canvas in order, its active elements in hierarchy order (parents under
// their children), then the enabled world texts. Geometry goes into buffers each graphic keeps,
// so a steady frame allocates nothing.
class UiSystem {
 public:
  static void ProcessInput();
  static void Draw(Renderer& renderer);

  // The font every UI text and icon uses; the system's fonts until set.
  static void SetFont(std::shared_ptr<Font> font);
  static Font& font();
  static GlyphAtlas& atlas();
  // Every UI text is drawn this many times its font size (a player's larger-text setting); boxes
  // keep their size. 1 until set.
  static void SetTextScale(float scale);
  static float textScale();
  // Pressed controls keep their size and show the press by their tint alone (a player's
  // reduced-motion setting). Off until set.
  static void SetReducedMotion(bool on);
  static bool reducedMotion();

  // The front-most raycast graphic under a screen point (pixels, bottom-left origin), as placed
  // now; null when the point is over no UI.
  static Graphic* Raycast(glm::vec2 screenPoint);
  // The control holding the pointer, if any.
  static Selectable* pressed();

  static void Add(Canvas* canvas);
  static void Remove(Canvas* canvas);
  static void Add(WorldText* text);
  static void Remove(WorldText* text);

 private:
  // Places every element of the enabled root canvases as they stand now and lists their
  // graphics back to front.
  static void Pass();
  // squeeze: the shrink of the pressed controls above, in canvas units; null when none is shrunk.
  static void Visit(const GameObject& object, const UiFrame& frame, float scale, int sortingOrder,
                    const glm::mat4* squeeze);
};

}  // namespace engine
