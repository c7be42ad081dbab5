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

// Each picture is decoded once: every match creates its screens anew, and a batch plays
// thousands. A QImage is shared until written, so a caller that draws on its copy gets
// its own pixels then.
QImage PitchPicture() {
    // Stored with a three-entry palette; the frame code wants 32-bit pixels.
    static const QImage picture = LoadPicture(":/assets/pitch.png").convertToFormat(QImage::Format_RGB32);
    return picture;
}

QImage ClosePicture() {
    static const QImage picture = LoadPicture(":/assets/close.png");
    return picture;
}

QImage ExitPicture() {
    static const QImage picture = LoadPicture(":/assets/exit.png");
    return picture;
}

}  // namespace kestrava
