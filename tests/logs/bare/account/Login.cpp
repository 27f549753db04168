// Writes one fixed informational message through qInfo, which takes no logging category.
void refuse()
{
    qInfo("bare in a screen");
}
