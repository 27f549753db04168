#pragma once

#include "platform/ui/View.h"

#include <QSizeF>
#include <QString>

// A view whose keys come from the nib named after its class, loaded with the view as the nib's
// owner so that the nib's builder fills the view's outlets. The builder puts the keys straight
// into the view (contentFor): the view itself is the nib's content, with the content's look
// (face, rim, corners), so no second view of the same frame is made, attached and painted for
// every group of every panel. The key groups, the rocker and the timer selector are made this
// way, in code or from an outer nib alike.
class NibBackedView : public View {
    Q_OBJECT

public:
    // Autoresizing: the keys follow the view's size as the host places it. EdgeConstraints: the
    // same, the view being placed by its host's rules. FixedSize: the view sizes itself
    // W x W × 209 / 375 from the screen width.
    enum class Attachment { Autoresizing, EdgeConstraints, FixedSize };

protected:
    explicit NibBackedView(const QRectF& frame);

    // Loads the nib into the view. A nib that is not registered, or that holds no view, is a
    // mistake of the build, not of the user: it is logged as critical under the panels'
    // category, naming the nib, and the view stays without keys, its outlets null, as a
    // table with no cell registered shows nothing. A nib that builds a content view of its own
    // (one not made through contentFor) gets it attached over the whole view.
    void setupFromNib(const QString& nibName, Attachment attachment);

    // For a nib's builder: the view its keys go into, at the nib's design size. The owner itself
    // while it loads its nib (it takes its own size back afterwards, its keys following as they
    // followed a content view resized to it); else a new content view named "view".
    [[nodiscard]] static View* contentFor(QObject* owner, const QSizeF& designSize);

private:
    bool m_loadingNib = false;
};
