#pragma once

#include <QString>

// The three introduction texts of a programme, carried from its record to the information view.
class PgmInfos {
public:
    QString m_details;  // programme
    QString lm_details; // column
    QString ep_details; // episode
};
