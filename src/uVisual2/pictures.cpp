// Loading of the built-in pictures from the resources of assets/assets.qrc.
#include "pictures.h"

// The resources are compiled into a static library, so nothing pulls their object file in
// unless something refers to its registration function: Q_INIT_RESOURCE does that. It must
// be used outside any namespace, hence this global helper.
static void InitAssetResources() { Q_INIT_RESOURCE(assets); }

namespace kestrava {

namespace {

QImage LoadPicture(const char* path) {
    // A function-local static runs the registration exactly once, thread-safely.
    static const bool registered = (InitAssetResources(), true);
    (void)registered;
    return QImage(QString::fromLatin1(path));
}

}  // namespace

QImage PitchPicture() {
    // Stored with a three-entry palette; the frame code wants 32-bit pixels.
    return LoadPicture(":/assets/pitch.png").convertToFormat(QImage::Format_RGB32);
}

QImage ClosePicture() { return LoadPicture(":/assets/close.png"); }

QImage ExitPicture() { return LoadPicture(":/assets/exit.png"); }

}  // namespace kestrava
