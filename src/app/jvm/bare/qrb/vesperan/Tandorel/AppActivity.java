package qrb.vesperan.Tandorel;

/** A host activity that has none of the static methods the library calls. */
public class AppActivity {}
