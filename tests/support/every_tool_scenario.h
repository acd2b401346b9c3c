#pragma once

/// Every tool near the crowd on the start word and two applies (more ants, other randomness and
/// speed, then fewer ants): the determinism test fixes the state and the frame it ends with.
inline constexpr const char* EveryToolScenario = "tick 150\n"
                                                 "press 300 230 food\n"
                                                 "press 420 220 food\n"
                                                 "press 200 230 nest\n"
                                                 "press 360 250 nest\n"
                                                 "press 260 215 obstacle\n"
                                                 "press 330 200 obstacle\n"
                                                 "press 500 240 obstacle\n"
                                                 "tick 250\n"
                                                 "press 300 230 scare\n"
                                                 "apply \"2300\" \"0.35\" \"1.5\"\n"
                                                 "press 450 300 food\n"
                                                 "press 150 200 obstacle\n"
                                                 "tick 200\n"
                                                 "press 500 240 remove\n"
                                                 "press 420 220 remove\n"
                                                 "press 300 300 nest\n"
                                                 "apply \"1800\" \"0.2\" \"1\"\n"
                                                 "tick 200\n";
