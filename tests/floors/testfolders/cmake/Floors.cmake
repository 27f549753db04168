# A small table for the check of test folders: a floor (guide) without tests, a shell with a
# folder no binary builds, a kit whose binary has another name.
set(floors
  platform/core 10  platform/ui 12
  engine 20
  engine/screens 21
  kit 50
  guide 90
  shell 110)
