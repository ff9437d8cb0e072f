#pragma once
/* The floor the packing benchmark holds our exact-cover solver to: dancing links as the
 * textbook writes it, kept in the C subset so that it stays that plain. int arrays L, R, U, D
 * (left, right, up, down), C (a node's column header) and S (column sizes), built once from a
 * 0/1 matrix; node 0 is the root, nodes 1 to columns the column headers, then the row nodes in
 * row order. The search recurses, picks the column by a full scan of the header list (the first
 * with the fewest rows), covers and uncovers as the algorithm writes them, and hands each cover,
 * its row indices ascending, to a callback. It counts rows tried and row nodes unlinked the way
 * ExactCover does, so both can be checked to do the same work. */
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>

typedef void (*DlxFloorVisit)(void* context, const int* rows, int count);

typedef struct DlxFloor {
  int columns;
  int* L;
  int* R;
  int* U;
  int* D;
  int* C;
  int* S;
  int* row;      /* a node's row index */
  int* chosen;   /* per level, the node of the row tried */
  int* sorted;   /* the cover handed out, ascending */
  uint64_t searchNodes;
  uint64_t linkUpdates;
  DlxFloorVisit visit;
  void* context;
} DlxFloor;

static void dlx_floor_free(DlxFloor* d) {
  free(d->L);
  free(d->R);
  free(d->U);
  free(d->D);
  free(d->C);
  free(d->S);
  free(d->row);
  free(d->chosen);
  free(d->sorted);
}

/* matrix: rows x columns ints, row by row; non-zero covers. Returns 0 when out of memory. */
static int dlx_floor_init(DlxFloor* d, const int* matrix, int rows, int columns, DlxFloorVisit visit,
                          void* context) {
  int ones = 0;
  int i, r, c;
  for (i = 0; i < rows * columns; ++i) ones += matrix[i] != 0;
  int size = columns + 1 + ones;
  d->columns = columns;
  d->L = (int*)malloc(sizeof(int) * (size_t)size);
  d->R = (int*)malloc(sizeof(int) * (size_t)size);
  d->U = (int*)malloc(sizeof(int) * (size_t)size);
  d->D = (int*)malloc(sizeof(int) * (size_t)size);
  d->C = (int*)malloc(sizeof(int) * (size_t)size);
  d->S = (int*)malloc(sizeof(int) * (size_t)(columns + 1));
  d->row = (int*)malloc(sizeof(int) * (size_t)size);
  d->chosen = (int*)malloc(sizeof(int) * (size_t)(columns + 1));
  d->sorted = (int*)malloc(sizeof(int) * (size_t)(columns + 1));
  d->searchNodes = 0;
  d->linkUpdates = 0;
  d->visit = visit;
  d->context = context;
  if (!d->L || !d->R || !d->U || !d->D || !d->C || !d->S || !d->row || !d->chosen || !d->sorted) return 0;
  for (c = 0; c <= columns; ++c) {
    d->L[c] = c == 0 ? columns : c - 1;
    d->R[c] = c == columns ? 0 : c + 1;
    d->U[c] = c;
    d->D[c] = c;
    d->C[c] = c;
    d->S[c] = 0;
    d->row[c] = -1;
  }
  int node = columns + 1;
  for (r = 0; r < rows; ++r) {
    int first = -1;
    for (c = 0; c < columns; ++c) {
      if (matrix[r * columns + c] == 0) continue;
      int header = c + 1;
      d->C[node] = header;
      d->row[node] = r;
      d->U[node] = d->U[header];
      d->D[node] = header;
      d->D[d->U[header]] = node;
      d->U[header] = node;
      ++d->S[header];
      if (first < 0) {
        first = node;
        d->L[node] = node;
        d->R[node] = node;
      } else {
        d->L[node] = d->L[first];
        d->R[node] = first;
        d->R[d->L[first]] = node;
        d->L[first] = node;
      }
      ++node;
    }
  }
  return 1;
}

static void dlx_floor_cover(DlxFloor* d, int c) {
  int i, j;
  d->L[d->R[c]] = d->L[c];
  d->R[d->L[c]] = d->R[c];
  for (i = d->D[c]; i != c; i = d->D[i]) {
    for (j = d->R[i]; j != i; j = d->R[j]) {
      d->U[d->D[j]] = d->U[j];
      d->D[d->U[j]] = d->D[j];
      --d->S[d->C[j]];
      ++d->linkUpdates;
    }
  }
}

static void dlx_floor_uncover(DlxFloor* d, int c) {
  int i, j;
  for (i = d->U[c]; i != c; i = d->U[i]) {
    for (j = d->L[i]; j != i; j = d->L[j]) {
      ++d->S[d->C[j]];
      d->U[d->D[j]] = j;
      d->D[d->U[j]] = j;
    }
  }
  d->L[d->R[c]] = c;
  d->R[d->L[c]] = c;
}

static void dlx_floor_search(DlxFloor* d, int k) {
  int c, j, r, size;
  if (d->R[0] == 0) {
    for (j = 0; j < k; ++j) {
      int value = d->row[d->chosen[j]];
      int at = j;
      for (; at > 0 && d->sorted[at - 1] > value; --at) d->sorted[at] = d->sorted[at - 1];
      d->sorted[at] = value;
    }
    d->visit(d->context, d->sorted, k);
    return;
  }
  c = 0;
  size = INT_MAX;
  for (j = d->R[0]; j != 0; j = d->R[j]) {
    if (d->S[j] < size) {
      c = j;
      size = d->S[j];
    }
  }
  dlx_floor_cover(d, c);
  for (r = d->D[c]; r != c; r = d->D[r]) {
    ++d->searchNodes;
    d->chosen[k] = r;
    for (j = d->R[r]; j != r; j = d->R[j]) dlx_floor_cover(d, d->C[j]);
    dlx_floor_search(d, k + 1);
    for (j = d->L[r]; j != r; j = d->L[j]) dlx_floor_uncover(d, d->C[j]);
  }
  dlx_floor_uncover(d, c);
}

/* Every cover, in the textbook's order; the links are as built again afterwards. */
static void dlx_floor_solve(DlxFloor* d) { dlx_floor_search(d, 0); }
