// A host that draws nothing: the calls are traced, and that is all.
#include "sim/host_drawing.h"

namespace standin {

void startPicture(int, int) {}
void paintBox(int, int, int, int, uint32_t) {}
void paintBorderedBox(int, int, int, int, uint32_t, int, uint32_t) {}
void paintTexture(const SimTexture&, int, int, int, int, float, uint32_t) {}
void paintText(const SimFont&, const char*, uint32_t, float, float) {}

}  // namespace standin
