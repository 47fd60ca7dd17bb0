#pragma once

namespace SQLiteDB {

// "dp_matrix_hide_window" and "dp_matrix_hide_audiostate": the copy of a
// matrix's windows and audio states put aside while its windows are hidden.
class MatrixHideWindowTable
{
public:
    // Replaces the copy by the matrix's live windows and audio states; the
    // live rows stay. All or nothing: 0; 5 the old copy could not be
    // removed; 4 a copy failed; 1.
    int saveWindows(int matrixId);
    // Replaces the matrix's user-0 windows by the copied ones and writes each
    // copied audio state over the live one of its output, then empties the
    // copy. All or nothing: 0; 4 a step failed; 1.
    int callWindows(int matrixId);
    // How many windows the copy holds for the matrix (-1 when it cannot be
    // read): a matrix hidden before a restart is told by it.
    int countWindows(int matrixId);
};

} // namespace SQLiteDB
