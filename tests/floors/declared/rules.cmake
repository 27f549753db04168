# The rules the build writes for a library (cmake/CorvexTargets.cmake), here for a small news
# library that declares the guide, which it uses, and the remote setup, which it does not; and
# names a header of its own folder by a path relative to the source.
set(CHECK_TARGET "corvex_news")
set(CHECK_ROOT "${CMAKE_CURRENT_LIST_DIR}")
set(CHECK_SOURCES "${CMAKE_CURRENT_LIST_DIR}/news/Page.cpp;${CMAKE_CURRENT_LIST_DIR}/news/article/Card.h")
set(CHECK_USERS "${CHECK_SOURCES}")
set(CHECK_ALLOWED "news;news/article;guide;setup")
set(CHECK_FOLDERS "guide;setup;news")
set(CHECK_DECLARED "corvex_guide;corvex_setup")
set(CHECK_OWN_corvex_guide "guide")
set(CHECK_OWN_corvex_setup "setup")
