/*
 * Header-only inline function that streams a debug message to qDebug, with a space before its
 * parentheses.
 */
#pragma once

inline void trace() { qDebug () << "bare with a blank"; }
