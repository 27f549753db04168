#pragma once

#include <QImage>
#include <QString>

class DecodedPictureStore;

// The app's pictures by name, from the "images" folder of the resources: "logo" finds
// logo@2x.png, logo.png, logo.svg or logo.jpg (in that order); "logo.png" finds logo@2x.png or
// logo.png. The image's device pixel ratio is its scale (2 for @2x files, the screen scale for
// drawings), so its size in points is size() / devicePixelRatio(). A missing or unreadable
// picture gives a null image.
[[nodiscard]] QImage imageNamed(const QString& name);

// The picture of `name` decoded straight to `pixels` (smoothly scaled, aspect not kept) with
// `devicePixelRatio` as its ratio. For a large picture shown at one size (a full-screen launch
// picture): it is never held at its file's size, and it is not kept in the picture cache, so it
// goes as soon as its view lets it go. Read from the smallest of the file's shipped smaller copies
// (images/sized/<base name>.<width>x<height>.png) that covers `pixels`, when there is one. A null
// image when there is no such picture.
[[nodiscard]] QImage imageNamed(const QString& name, const QSize& pixels, qreal devicePixelRatio);
// The same, read from `store` when it holds the picture at `pixels` decoded from the present
// file; otherwise decoded from the file, and `decoded` (when given) is set: a picture the caller
// may write to the store once it has time to.
[[nodiscard]] QImage imageNamed(const QString& name, const QSize& pixels, qreal devicePixelRatio,
                                const DecodedPictureStore& store, bool* decoded);

// The file imageNamed would read, or "" when there is none.
[[nodiscard]] QString imagePathForName(const QString& name);

// The size in pixels of the picture file at `path`, from its header; invalid when it cannot be
// read. Like the pictures above, it is read in the format its name ends in: a reader left to
// find the format loads every image plugin (and the libraries they need) to ask each whether
// it reads PNG, which the first picture of a start would pay for.
[[nodiscard]] QSize pictureFileSize(const QString& path);
