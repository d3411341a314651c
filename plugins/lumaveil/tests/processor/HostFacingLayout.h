/*
 * Holds two reference texts as raw strings, in which every space and line break counts. In the
 * first, default gives the normalised value and then its display text, and the list after "at:"
 * gives the value and text at nine normalised positions, 0 to 1 in steps of an eighth. Skew and
 * interval show there: mix has skew 0.5, so position 0.125 is squared to 0.015625 and snaps to
 * 0.016, and its default of 0.404969126 squares to 0.164. Two-state parameters turn from Off to On
 * at the fifth position, 0.5.
 */
#pragma once

// The plug-in as hosts and saved states have always seen it, as the parameter layout test describes it: one line
// per parameter in host order, and the state a fresh instance saves. Any change here is a change hosts see.
inline constexpr const char* expectedLayout = R"(0 mix "Mix" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0.00100000005 skew=0.5 symmetric=0 default=0.404969126 "0.164" at: 0="0.000" 0.0160000008="0.016" 0.0620000027="0.062" 0.141000003="0.141" 0.25="0.250" 0.391000032="0.391" 0.563000023="0.563" 0.766000032="0.766" 1="1.000"
1 dimension "Dimension" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0.5..5 interval=0.00999999978 skew=0.630929768 symmetric=0 default=0.5 "2.00" at: 0.5="0.50" 0.670000017="0.67" 1="1.00" 1.45000005="1.45" 2="2.00" 2.63999987="2.64" 3.3499999="3.35" 4.13999987="4.14" 5="5.00"
2 expanse "Expanse" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..40 interval=0.00999999978 skew=0.5 symmetric=0 default=0.315832227 "3.99" at: 0="0.00" 0.629999995="0.63" 2.5="2.50" 5.62999964="5.63" 10="10.00" 15.6300001="15.63" 22.5="22.50" 30.6299992="30.63" 40="40.00"
3 timbre "Timbre" label="" v1 auto=0 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0.00100000005 skew=1 symmetric=0 default=0.5 "0.500" at: 0="0.000" 0.125="0.125" 0.25="0.250" 0.37500003="0.375" 0.5="0.500" 0.625="0.625" 0.75000006="0.750" 0.87500006="0.875" 1="1.000"
4 ascend "Ascend" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0.00100000005 skew=1 symmetric=0 default=0 "0.000" at: 0="0.000" 0.125="0.125" 0.25="0.250" 0.37500003="0.375" 0.5="0.500" 0.625="0.625" 0.75000006="0.750" 0.87500006="0.875" 1="1.000"
5 descend "Descend" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0.00100000005 skew=1 symmetric=0 default=0 "0.000" at: 0="0.000" 0.125="0.125" 0.25="0.250" 0.37500003="0.375" 0.5="0.500" 0.625="0.625" 0.75000006="0.750" 0.87500006="0.875" 1="1.000"
6 drive "Drive" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0.00100000005 skew=1 symmetric=0 default=0.200000003 "0.200" at: 0="0.000" 0.125="0.125" 0.25="0.250" 0.37500003="0.375" 0.5="0.500" 0.625="0.625" 0.75000006="0.750" 0.87500006="0.875" 1="1.000"
7 somnar "Somnar" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0.00100000005 skew=1 symmetric=0 default=0.30400002 "0.304" at: 0="0.000" 0.125="0.125" 0.25="0.250" 0.37500003="0.375" 0.5="0.500" 0.625="0.625" 0.75000006="0.750" 0.87500006="0.875" 1="1.000"
8 shimmer "Shimmer" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0.00100000005 skew=1 symmetric=0 default=0 "0.000" at: 0="0.000" 0.125="0.125" 0.25="0.250" 0.37500003="0.375" 0.5="0.500" 0.625="0.625" 0.75000006="0.750" 0.87500006="0.875" 1="1.000"
9 input_gain "Input" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0 skew=1 symmetric=0 default=0.75 "0.9090000" at: 0="0.0000000" 0.151999995="0.1520000" 0.303000003="0.3030000" 0.455000013="0.4550000" 0.606000006="0.6060000" 0.758000016="0.7580000" 0.908999979="0.9090000" 0.953999996="0.9540000" 1="1.0000000"
10 output_gain "Output" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0 skew=1 symmetric=0 default=0.75 "0.9090000" at: 0="0.0000000" 0.151999995="0.1520000" 0.303000003="0.3030000" 0.455000013="0.4550000" 0.606000006="0.6060000" 0.758000016="0.7580000" 0.908999979="0.9090000" 0.953999996="0.9540000" 1="1.0000000"
11 mod_depth "Mod Depth" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0.00100000005 skew=1 symmetric=0 default=0.5 "0.500" at: 0="0.000" 0.125="0.125" 0.25="0.250" 0.37500003="0.375" 0.5="0.500" 0.625="0.625" 0.75000006="0.750" 0.87500006="0.875" 1="1.000"
12 mod_rate "Mod Rate" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..10 interval=0.00999999978 skew=0.400000006 symmetric=0 default=0.398107171 "1.00" at: 0="0.00" 0.0599999987="0.06" 0.310000002="0.31" 0.859999955="0.86" 1.76999998="1.77" 3.08999991="3.09" 4.86999989="4.87" 7.15999985="7.16" 10="10.00"
13 diffusion "Diffusion" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0.00100000005 skew=1 symmetric=0 default=1 "1.000" at: 0="0.000" 0.125="0.125" 0.25="0.250" 0.37500003="0.375" 0.5="0.500" 0.625="0.625" 0.75000006="0.750" 0.87500006="0.875" 1="1.000"
14 damping "Damping" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0.00100000005 skew=1 symmetric=0 default=0.903000057 "0.903" at: 0="0.000" 0.125="0.125" 0.25="0.250" 0.37500003="0.375" 0.5="0.500" 0.625="0.625" 0.75000006="0.750" 0.87500006="0.875" 1="1.000"
15 hpf_freq "HPF" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=30..1000 interval=1 skew=0.349999994 symmetric=0 default=0.354216993 "80" at: 30="30" 33="33" 48="48" 89="89" 164="164" 283="283" 456="456" 692="692" 1000="1000"
16 lpf_freq "LPF" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=500..20000 interval=1 skew=0.349999994 symmetric=0 default=0.5481655 "4000" at: 500="500" 551="551" 871="871" 1683="1683" 3191="3191" 5591="5591" 9072="9072" 13815="13815" 20000="20000"
17 early_mod "Early Mod" label="" v1 auto=0 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0.00100000005 skew=1 symmetric=0 default=0 "0.000" at: 0="0.000" 0.125="0.125" 0.25="0.250" 0.37500003="0.375" 0.5="0.500" 0.625="0.625" 0.75000006="0.750" 0.87500006="0.875" 1="1.000"
18 ducking_amount "Ducking" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0.00100000005 skew=1 symmetric=0 default=0 "0.000" at: 0="0.000" 0.125="0.125" 0.25="0.250" 0.37500003="0.375" 0.5="0.500" 0.625="0.625" 0.75000006="0.750" 0.87500006="0.875" 1="1.000"
19 tilt_eq "Tilt EQ" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=-12..12 interval=0.00999999978 skew=1 symmetric=0 default=0.5 "0.00" at: -12="-12.00" -9="-9.00" -6="-6.00" -3="-3.00" 0="0.00" 3="3.00" 6="6.00" 9="9.00" 12="12.00"
20 hiss "Somnar Hiss" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0.00100000005 skew=1 symmetric=0 default=0 "0.000" at: 0="0.000" 0.125="0.125" 0.25="0.250" 0.37500003="0.375" 0.5="0.500" 0.625="0.625" 0.75000006="0.750" 0.87500006="0.875" 1="1.000"
21 saturation "Saturation" label="" v1 auto=0 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0.00100000005 skew=1 symmetric=0 default=1 "1.000" at: 0="0.000" 0.125="0.125" 0.25="0.250" 0.37500003="0.375" 0.5="0.500" 0.625="0.625" 0.75000006="0.750" 0.87500006="0.875" 1="1.000"
22 gate "Gate" label="" v1 auto=0 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=-81..0 interval=0.100000001 skew=1 symmetric=0 default=0 "-81.0" at: -81="-81.0" -70.9000015="-70.9" -60.6999969="-60.7" -50.5999985="-50.6" -40.5="-40.5" -30.3999977="-30.4" -20.2000008="-20.2" -10.0999985="-10.1" 0="0.0"
23 wow_rate "Somnar Rate" label="" v1 auto=0 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..4 interval=0.00100000005 skew=0.187901825 symmetric=0 default=0.5 "0.100" at: 0="0.000" 0="0.000" 0.00200000009="0.002" 0.0220000017="0.022" 0.100000001="0.100" 0.328000009="0.328" 0.865000069="0.865" 1.96500015="1.965" 4="4.000"
24 wow_rnd "Somnar Mod" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..4 interval=0.00100000005 skew=0.5 symmetric=0 default=0.5 "1.000" at: 0="0.000" 0.0620000027="0.062" 0.25="0.250" 0.563000023="0.563" 1="1.000" 1.56200004="1.562" 2.25="2.250" 3.06200004="3.062" 4="4.000"
25 filter_path "Filter Path" label="" v1 auto=1 meta=0 cat=0 discrete=1 bool=1 steps=2 inverted=0 range=0..1 interval=1 skew=1 symmetric=0 default=0 "Off" at: 0="Off" 0="Off" 0="Off" 0="Off" 1="On" 1="On" 1="On" 1="On" 1="On"
26 somnar_path "Somnar Path" label="" v1 auto=0 meta=0 cat=0 discrete=1 bool=1 steps=2 inverted=0 range=0..1 interval=1 skew=1 symmetric=0 default=0 "Off" at: 0="Off" 0="Off" 0="Off" 0="Off" 1="On" 1="On" 1="On" 1="On" 1="On"
27 shimmer_path "Shimmer Path" label="" v1 auto=1 meta=0 cat=0 discrete=1 bool=1 steps=2 inverted=0 range=0..1 interval=1 skew=1 symmetric=0 default=1 "On" at: 0="Off" 0="Off" 0="Off" 0="Off" 1="On" 1="On" 1="On" 1="On" 1="On"
28 char_pos "Character Position" label="" v1 auto=1 meta=0 cat=0 discrete=1 bool=0 steps=3 inverted=0 range=0..2 interval=1 skew=1 symmetric=0 default=0 "First" choices=First|Middle|Last at: 0="First" 0="First" 0="First" 1="Middle" 1="Middle" 1="Middle" 2="Last" 2="Last" 2="Last"
29 derez "Derez" label="" v1 auto=1 meta=0 cat=0 discrete=0 bool=0 steps=2147483647 inverted=0 range=0..1 interval=0.00100000005 skew=1 symmetric=0 default=0 "0.000" at: 0="0.000" 0.125="0.125" 0.25="0.250" 0.37500003="0.375" 0.5="0.500" 0.625="0.625" 0.75000006="0.750" 0.87500006="0.875" 1="1.000"
30 char_order "Character Order" label="" v1 auto=1 meta=0 cat=0 discrete=1 bool=0 steps=6 inverted=0 range=0..5 interval=1 skew=1 symmetric=0 default=0 "Drive Somnar Derez" choices=Drive Somnar Derez|Drive Derez Somnar|Somnar Drive Derez|Somnar Derez Drive|Derez Drive Somnar|Derez Somnar Drive at: 0="Drive Somnar Derez" 1="Drive Derez Somnar" 1="Drive Derez Somnar" 2="Somnar Drive Derez" 2="Somnar Drive Derez" 3="Somnar Derez Drive" 4="Derez Drive Somnar" 4="Derez Drive Somnar" 5="Derez Somnar Drive"
)";

// Values here are in each parameter's own units, not normalised: mix is saved as 0.164, where the
// layout gives its normalised default of about 0.405. The long decimals are float values written
// at double precision, so 0.2 appears as 0.2000000029802322. The entries are sorted by id, unlike
// the host order above, and all 31 parameters are present even at their defaults. The root's
// attributes hold settings that are not host parameters, such as the preset index and editor size,
// along with the schema number. A new parameter or a changed default therefore has to be entered
// in both texts.
inline constexpr const char* expectedDefaultState = R"(<?xml version="1.0" encoding="UTF-8"?>

<LumaveilParameters hissEnabled="0" presetIndex="0" autoGainEnabled="0" ascendDescendLinked="0"
                    editorWidth="0" editorHeight="0" advancedOpen="0" paramSchema="141">
  <PARAM id="ascend" value="0.0"/>
  <PARAM id="char_order" value="0.0"/>
  <PARAM id="char_pos" value="0.0"/>
  <PARAM id="damping" value="0.9030000567436218"/>
  <PARAM id="derez" value="0.0"/>
  <PARAM id="descend" value="0.0"/>
  <PARAM id="diffusion" value="1.0"/>
  <PARAM id="dimension" value="2.0"/>
  <PARAM id="drive" value="0.2000000029802322"/>
  <PARAM id="ducking_amount" value="0.0"/>
  <PARAM id="early_mod" value="0.0"/>
  <PARAM id="expanse" value="3.990000009536743"/>
  <PARAM id="filter_path" value="0.0"/>
  <PARAM id="gate" value="-81.0"/>
  <PARAM id="hiss" value="0.0"/>
  <PARAM id="hpf_freq" value="80.0"/>
  <PARAM id="input_gain" value="0.9089999794960022"/>
  <PARAM id="lpf_freq" value="4000.0"/>
  <PARAM id="mix" value="0.164000004529953"/>
  <PARAM id="mod_depth" value="0.5"/>
  <PARAM id="mod_rate" value="1.0"/>
  <PARAM id="output_gain" value="0.9089999794960022"/>
  <PARAM id="saturation" value="1.0"/>
  <PARAM id="shimmer" value="0.0"/>
  <PARAM id="shimmer_path" value="1.0"/>
  <PARAM id="somnar" value="0.3040000200271606"/>
  <PARAM id="somnar_path" value="0.0"/>
  <PARAM id="tilt_eq" value="0.0"/>
  <PARAM id="timbre" value="0.5"/>
  <PARAM id="wow_rate" value="0.1000000014901161"/>
  <PARAM id="wow_rnd" value="1.0"/>
</LumaveilParameters>
)";
