#pragma once

// What other windows ask of the proposal status graph frmStatusGraph.
class StatusGraphLink
{
public:
    virtual ~StatusGraphLink() = default;
    // Rows of the graph's grid, the heading row included: 1 when there is nothing to graph.
    virtual int gridRows() const = 0;
};
