#pragma once
// Work that no size limit can bound runs in a child process with a deadline: FLINT's factoring
// in several variables has inputs of a few terms that take it minutes, and no way to stop it.
#include <functional>
#include <string>

namespace cas::detail {

struct ChildOutput {
    enum class End { Done, Late, Failed };
    End end = End::Failed;
    std::string text;  // what work returned, when Done
};

// What work returns, computed in a child process: Late when the child is not done within
// `seconds` (it is then killed), Failed when it fails or cannot be started. work must touch
// nothing but its own computation: the child has only the calling thread, and leaves without
// running destructors or exit handlers.
ChildOutput output_within(double seconds, const std::function<std::string()>& work);

}  // namespace cas::detail
