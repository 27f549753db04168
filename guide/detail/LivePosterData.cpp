/*
 * Builds a poster's data by copying a live programme's image tag, image source, name and short
 * broadcast time.
 */
#include "guide/detail/LivePosterData.h"

#include "guide/models/LiveProgram.h"

LivePosterData LivePosterData::fromProgram(const LiveProgram& program)
{
    LivePosterData data;
    data.tag = program.img_tag;
    data.url = program.img_src;
    data.pgm_name = program.pgm_name;
    data.pgm_time = program.shortBroadcast_time;
    return data;
}
