// Table-driven tests: a case pairs an input with the output it must give.
#pragma once

template <class In, class Out>
struct TestCase {
    In in;
    Out out;
};
