/*
 * Holds the app-wide image loader pointer, which stays null until setShared sets it.
 */
#include "platform/ImageUrlLoader.h"

namespace {

ImageUrlLoader* g_loader = nullptr;

} // namespace

ImageUrlLoader* ImageUrlLoader::shared()
{
    return g_loader;
}

void ImageUrlLoader::setShared(ImageUrlLoader* loader)
{
    g_loader = loader;
}
