// Sounds played from a square's place on the screen.
#include "level/levelwindow.h"
#include "level/square.h"
#include "shell/audio.h"

void squarePlaySound(int32_t column, int32_t row, SoundSlot slot) {
    int32_t x, y;
    viewLevelToScreen(&x, &y, column * SQUARE_SIZE, row * SQUARE_SIZE);
    soundPlayAt(slot, x + SQUARE_SIZE / 2, y + SQUARE_SIZE / 2);
}
