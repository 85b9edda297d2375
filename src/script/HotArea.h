// A rectangle on the screen whose hit test includes all four edges.
#pragma once

class CHotArea {
public:
    int left;
    int top;
    int right;
    int bottom;

    CHotArea(int l = 0, int t = 0, int r = 0, int b = 0) : left(l), top(t), right(r), bottom(b) {}

    bool Contains(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    // Integer centre, truncated toward zero.
    int CenterX() const { return (int)(((long long)left + right) / 2); }
    int CenterY() const { return (int)(((long long)top + bottom) / 2); }
};
