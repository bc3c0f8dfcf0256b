// The highlighted behaviours that the pointer puts on a square in play.
#include "game/play_rules.h"

bool squareHoverPlayerInterchange(Square* square, bool pointed) {
    square->update = pointed ? squareUpdateHighlighted : squareUpdateIllumination;
    square->draw = pointed ? squareDrawPlayerInterchangeHighlighted : squareDrawPlayerInterchange;
    return pointed;
}

// Only an egg waiting there makes a click on a delay square do something.
bool squareHoverDelay(Square* square, bool pointed) {
    const bool lit = pointed && square->layers[0].heldSprite;
    square->update = lit ? squareUpdateDelayHighlighted : squareUpdateNone;
    square->draw = lit ? squareDrawDelayHighlighted : squareDrawDelay;
    return lit;
}
