/*
 * Keeps one FlatAppearance, held by a seam that makes it on first use; setFont records both the
 * requested name and the font it resolves to.
 */
#include "platform/ui/FlatAppearance.h"

#include "platform/ui/Font.h"

FlatAppearance& FlatAppearance::instance()
{
    return *seam().get();
}

corvex::Seam<FlatAppearance>& FlatAppearance::seam()
{
    static corvex::Seam<FlatAppearance> seam([] { return std::make_shared<FlatAppearance>(); });
    return seam;
}

void FlatAppearance::setFont(const QString& requestedName, double pointSize)
{
    m_requestedFontName = requestedName;
    m_font = fontWithName(requestedName, pointSize);
}
