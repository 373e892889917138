/*
 * Maps a match index counted from 0 onto enemy fields counted from 1, so match 2 gives enemy3_; a
 * 0 may also mean a field never set.
 */
#include "StageModel.h"

StageModel::StageModel(int stage, int enemy1, int enemy2, int enemy3, int enemy4, int enemy5)
    : stage_(stage), enemy1_(enemy1), enemy2_(enemy2), enemy3_(enemy3), enemy4_(enemy4), enemy5_(enemy5) {}

int StageModel::getEnemyOfMatch(int match) const {
    switch (match) {
        case 0:
            return getEnemy1();
        case 1:
            return getEnemy2();
        case 2:
            return getEnemy3();
        case 3:
            return getEnemy4();
        case 4:
            return getEnemy5();
        default:
            return 0;
    }
}
