// Appended after the version line of every stage. Keeps float precision explicit so the same
// sources compile as desktop core and as embedded profiles.
precision highp float;
precision highp int;
