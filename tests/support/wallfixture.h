#pragma once

#include <QString>

class TestDatabase;

// Walls and matrices of a place in a test database, with the links that let
// a user use them: a splicing wall of 1 x 2 nodes of 1920 x 1080 (model 53,
// with its cells and nodes as the wall table creates them, free-open and
// KVM mode on, overlay off) and a matrix of one output cell.
class WallFixture
{
public:
    static bool addWall(TestDatabase &db, int id, int sort, int place, int user, int audioMode = 0);
    static bool addMatrix(TestDatabase &db, int id, int place, int user);
    // The wall's nodes at 127.0.0.<10 + 10 x row + col>.
    static bool bindNodes(TestDatabase &db, int wallId);
};
