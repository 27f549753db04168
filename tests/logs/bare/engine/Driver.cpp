// Passes the given text to qInfo as a printf-style argument, with no logging category.
void tell(const char* text)
{
    qInfo("bare format %s", text);
}
